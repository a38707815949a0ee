// gen_alloys: deterministic generator of random alloy lists ("formula condition structure ref").
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: gen_alloys [-n N] [-s SEED] [-k K|MIN-MAX] [-p SYM,SYM,...] [-o FILE]\n"
    "  -n, --count N        number of alloys (default 1000)\n"
    "  -s, --seed SEED      seed of the 64-bit Mersenne twister (default 42)\n"
    "  -k, --components K   components per alloy, fixed or a range MIN-MAX (default 5)\n"
    "  -p, --pool LIST      comma-separated element symbols to draw from (default 20 metals)\n"
    "  -o, --output FILE    write there instead of standard output\n"
    "Same arguments give the same bytes on every machine.\n";

constexpr const char* kDefaultPool = "Al,Co,Cr,Cu,Fe,Mn,Ni,Ti,V,Zr,Nb,Mo,Hf,Ta,W,Si,Mg,Zn,Li,Sc";
constexpr std::string_view kConditions[] = {"AC", "AN", "HOM", "WR", "CR", "SPS", "MA", "LMD"};
constexpr std::string_view kStructures[] = {"FCC",    "BCC",    "FCC+BCC", "HCP",
                                            "BCC+IM", "FCC+IM", "AM"};
constexpr std::size_t kBufferBytes = std::size_t{1} << 22;

struct Options {
  std::uint64_t count = 1000;
  std::uint64_t seed = 42;
  std::uint64_t k_min = 5, k_max = 5;
  std::vector<std::string> pool;
  std::string output;  // empty: standard output
};

bool parse_u64(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool parse_components(std::string_view text, Options& o) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!parse_u64(text, o.k_min)) return false;
    o.k_max = o.k_min;
  } else if (!parse_u64(text.substr(0, dash), o.k_min) ||
             !parse_u64(text.substr(dash + 1), o.k_max)) {
    return false;
  }
  return o.k_min >= 1 && o.k_min <= o.k_max;
}

bool parse_pool(std::string_view text, std::vector<std::string>& pool) {
  pool.clear();
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view sym = text.substr(pos, end - pos);
    if (sym.empty() || sym.size() > 16 || sym.find_first_of(" \t\r\n") != std::string_view::npos)
      return false;
    pool.emplace_back(sym);
    pos = end + 1;
  }
  return true;
}

bool apply_option(std::string_view name, std::string_view value, Options& o) {
  if (name == "-n" || name == "--count") return parse_u64(value, o.count);
  if (name == "-s" || name == "--seed") return parse_u64(value, o.seed);
  if (name == "-k" || name == "--components") return parse_components(value, o);
  if (name == "-p" || name == "--pool") return parse_pool(value, o.pool);
  if (name == "-o" || name == "--output") {
    o.output = value;
    return !value.empty();
  }
  return false;
}

bool parse_args(int argc, char** argv, Options& o) {
  parse_pool(kDefaultPool, o.pool);
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc || !apply_option(argv[i], argv[i + 1], o)) {
      std::fprintf(stderr, "gen_alloys: bad or incomplete option '%s'\n%s", argv[i], kUsage);
      return false;
    }
  }
  if (o.k_max > o.pool.size()) {
    std::fprintf(stderr, "gen_alloys: %llu components asked for, the pool has %zu symbols\n",
                 static_cast<unsigned long long>(o.k_max), o.pool.size());
    return false;
  }
  return true;
}

// Draws from the raw engine output only, so that every standard library gives the same values:
// each 64-bit output gives two 32-bit draws, its high half first.
struct Draw {
  std::mt19937_64 engine;
  std::uint64_t low = 0;
  bool low_left = false;
  explicit Draw(std::uint64_t seed) : engine(seed) {}
  std::uint64_t next32() {
    if (low_left) {
      low_left = false;
      return low;
    }
    const std::uint64_t x = engine();
    low = x & 0xFFFFFFFFu;
    low_left = true;
    return x >> 32;
  }
  // A value in [0, n), n <= 2^32: a 32-bit draw scaled by n (multiply-shift, no division).
  std::uint64_t below(std::uint64_t n) { return (next32() * n) >> 32; }
};

// Output through one big buffer; reserve(room) leaves at least room bytes free in it.
struct Out {
  explicit Out(std::FILE* f) : file(f), buffer(kBufferBytes) {}
  std::FILE* file;
  std::vector<char> buffer;
  std::size_t used = 0;
  bool ok = true;

  void flush() {
    if (used != 0 && std::fwrite(buffer.data(), 1, used, file) != used) ok = false;
    used = 0;
  }
  void reserve(std::size_t room) {
    if (buffer.size() - used < room) flush();
    if (buffer.size() < room) buffer.resize(room);
  }
  void put(char c) { buffer[used++] = c; }
  void put(std::string_view s) {
    std::memcpy(buffer.data() + used, s.data(), s.size());
    used += s.size();
  }
  void put_number(std::uint64_t x) {
    char digits[20];
    std::size_t n = 0;
    do digits[n++] = static_cast<char>('0' + x % 10); while ((x /= 10) != 0);
    while (n != 0) put(digits[--n]);
  }
};

// A count: omitted (one in four), an integer 1 to 3, or 0 to 2 with one to three decimals
// (never zero).
void put_count(Draw& d, Out& out) {
  const std::uint64_t kind = d.below(8);
  if (kind < 2) return;
  const std::uint64_t decimals = d.below(4);
  if (decimals == 0) {
    out.put_number(1 + d.below(3));
    return;
  }
  const std::uint64_t whole = d.below(3);
  char fraction[3];
  bool zero = whole == 0;
  for (std::uint64_t i = 0; i < decimals; ++i) {
    fraction[i] = static_cast<char>('0' + d.below(10));
    zero = zero && fraction[i] == '0';
  }
  if (zero) fraction[decimals - 1] = '5';
  out.put_number(whole);
  out.put('.');
  out.put(std::string_view(fraction, decimals));
}

// k distinct pool entries: a partial Fisher-Yates shuffle of the index array, kept between lines.
void put_formula(const Options& o, std::vector<std::uint32_t>& order, Draw& d, Out& out) {
  const std::uint64_t k = o.k_min + d.below(o.k_max - o.k_min + 1);
  for (std::uint64_t j = 0; j < k; ++j) {
    std::swap(order[j], order[j + d.below(order.size() - j)]);
    out.put(o.pool[order[j]]);
    put_count(d, out);
  }
}

void put_line(const Options& o, std::vector<std::uint32_t>& order, Draw& d, Out& out,
              std::uint64_t number) {
  put_formula(o, order, d, out);
  out.put(' ');
  out.put(kConditions[d.below(std::size(kConditions))]);
  out.put(' ');
  out.put(kStructures[d.below(std::size(kStructures))]);
  out.put(" gen");
  out.put_number(number);
}

bool generate(const Options& o, std::FILE* file) {
  Draw d(o.seed);
  Out out(file);
  std::vector<std::uint32_t> order(o.pool.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::size_t longest = static_cast<std::size_t>(o.k_max) * (16 + 5) + 64;
  for (std::uint64_t i = 0; i < o.count; ++i) {
    out.reserve(longest);
    if (i != 0) out.put('\n');
    put_line(o, order, d, out, i + 1);
  }
  out.flush();
  return out.ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!parse_args(argc, argv, o)) return 2;
  std::FILE* file = o.output.empty() ? stdout : std::fopen(o.output.c_str(), "wb");
  if (file == nullptr) {
    std::perror(("gen_alloys: " + o.output).c_str());
    return 1;
  }
  const bool written = generate(o, file);
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return 0;
  std::fprintf(stderr, "gen_alloys: write failed\n");
  return 1;
}
