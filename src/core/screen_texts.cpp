// The screen's texts of the command line (pick, shard, top) read into a Screen, for every front
// end of the screen.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "hea/screen.h"

namespace hea {
namespace {

bool refuse(GridError error, ScreenIssue& refusal) {
  refusal.code = ScreenCode::grid;
  refusal.grid = std::move(error);
  return false;
}

bool read_pick(std::string_view text, Screen& s, ScreenIssue& refusal) {
  if (text.empty()) return true;
  GridParse<PickRange> pick = parse_pick(text);
  if (!pick.ok()) return refuse(std::move(pick.error), refusal);
  s.pick = pick.value;
  return true;
}

bool read_shard(std::string_view text, Screen& s, ScreenIssue& refusal) {
  if (text.empty()) return true;
  GridParse<Shard> shard = parse_shard(text);
  if (!shard.ok()) return refuse(std::move(shard.error), refusal);
  s.shard = shard.value;
  return true;
}

bool read_top(std::string_view text, Screen& s, ScreenIssue& refusal) {
  if (text.empty()) return true;
  std::uint64_t k = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, k);
  if (ec != std::errc() || ptr != end || k == 0) {
    const bool too_large = ec == std::errc::result_out_of_range && ptr == end;
    refusal.code = too_large ? ScreenCode::top_too_large : ScreenCode::top_not_whole;
    refusal.text = std::string(text);
    return false;
  }
  s.top = k;
  return true;
}

}  // namespace

bool read_screen_texts(std::string_view pick, std::string_view shard, std::string_view top,
                       Screen& screen, ScreenIssue& refusal) {
  return read_pick(pick, screen, refusal) && read_shard(shard, screen, refusal) &&
         read_top(top, screen, refusal);
}

}  // namespace hea
