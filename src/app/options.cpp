// The command line of the batch mode, read with CLI11, with Polish texts.
#include "options.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <thread>

#include "exit_status.h"
#include "hea/columns.h"
#include "hea/version.h"

namespace hea {
namespace {

const std::string kVersionLine = "hea-params " + std::string(kVersion);

// The columns of the results table, from the column registry: name, unit, help text.
std::string columns_help() {
  std::string text = "\n\nKolumny wynikow:\n";
  for (int k : default_columns()) {
    const Column& c = column_registry()[static_cast<std::size_t>(k)];
    std::string name = "  " + std::string(c.name);
    name.resize(std::max<std::size_t>(name.size() + 1, 26), ' ');
    text += name + std::string(c.description);
    if (!c.unit.empty()) text += " [" + std::string(c.unit) + "]";
    text += '\n';
  }
  text.pop_back();
  return text;
}

const std::string kFooter =
    "Bez argumentow: tryb interaktywny (pliki dane_metali.txt, enthalpy_table.txt i\n"
    "lista_do_przeliczenia.txt w biezacym katalogu, wyniki w wyniki.txt po nacisnieciu klawisza).\n"
    "\n"
    "Przyklady:\n"
    "  hea-params -o wyniki.tsv lista.txt\n"
    "  generator | hea-params --format jsonl -j 8 > wyniki.jsonl\n"
    "  hea-params -e moje_pierwiastki.txt --strict -o wyniki.csv --format csv lista.txt";

void polish_labels(CLI::App& app) {
  auto formatter = std::make_shared<CLI::Formatter>();
  formatter->label("Usage", "Uzycie");
  formatter->label("OPTIONS", "OPCJE");
  formatter->label("Positionals", "Argumenty");
  formatter->label("REQUIRED", "WYMAGANE");
  formatter->column_width(28);
  app.formatter(formatter);
}

std::vector<std::string> format_names() {
  std::vector<std::string> names;
  for (const FormatInfo& f : output_formats()) names.emplace_back(f.name);
  return names;
}

std::string joined(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
  return text;
}

void add_options(CLI::App& app, BatchOptions& o, std::string& format) {
  const std::string group = "Opcje";
  app.add_option("LIST", o.list,
                 "lista stopow (jak lista_do_przeliczenia.txt); - to wejscie standardowe")
      ->type_name("");
  app.add_option("-o,--output", o.output, "plik wynikow; - to wyjscie standardowe (domyslnie)")
      ->type_name("PLIK")->group(group);
  app.add_option("-e,--elements", o.elements, "plik danych pierwiastkow (domyslnie wbudowany)")
      ->type_name("PLIK")->group(group);
  app.add_option("-m,--enthalpy", o.enthalpy, "plik tablicy entalpii par (domyslnie wbudowany)")
      ->type_name("PLIK")->group(group);
  app.add_option("--format", format, "format wynikow: tsv (jak wyniki.txt), csv lub jsonl")
      ->check(CLI::IsMember(format_names()).description(""))
      ->type_name(joined(format_names(), "|"))->group(group);
  app.add_option("-j,--jobs", o.jobs,
                 "liczba watkow liczacych (domyslnie: rdzenie bez jednego na odczyt i zapis)")
      ->check(CLI::Range(1u, 4096u).description(""))->type_name("N")->group(group);
  app.add_flag("--echo", o.echo, "zapis konsoli trybu interaktywnego na stderr")->group(group);
  app.add_flag("--strict", o.strict,
               "nieznany symbol, bledny wzor lub uszkodzony plik danych to blad (kod 2)")
      ->group(group);
}

}  // namespace

unsigned default_jobs(unsigned cores) {
  cores = std::max(1u, cores);
  return cores <= 2 ? cores : cores - 1;
}

std::optional<BatchOptions> parse_options(int argc, char** argv, int& exit_status) {
  BatchOptions o;
  std::string format = "tsv";
  CLI::App app{"hea-params: parametry projektowe stopow wieloskladnikowych (VEC, delta, chi,\n"
               "entropia, temperatura topnienia, entalpia mieszania, omega) dla listy wzorow.",
               "hea-params"};
  polish_labels(app);
  app.set_help_flag("-h,--help", "pokazuje ten opis i konczy")->group("Opcje");
  app.set_version_flag("--version", kVersionLine, "pokazuje wersje i konczy")->group("Opcje");
  app.footer(kFooter + columns_help());
  add_options(app, o, format);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    exit_status = 0;
    return std::nullopt;
  } catch (const CLI::CallForVersion&) {
    std::cout << kVersionLine << '\n';
    exit_status = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    std::cerr << "hea-params: bledne uzycie opcji: " << error.what()
              << "\nhea-params: zobacz 'hea-params --help'\n";
    exit_status = kExitUsage;
    return std::nullopt;
  }
  o.format = find_format(format)->format;
  if (o.jobs == 0) o.jobs = default_jobs(std::thread::hardware_concurrency());
  return o;
}

}  // namespace hea
