#pragma once
// Grid track definitions as written at the call site: "Auto,*,1.6*,120". A track is sized
// to its content (Auto), takes a share of the rest (n*), or has a fixed size in DIPs.

#include <string_view>
#include <vector>

namespace Vantorel::Ui {

enum class TrackKind : unsigned char { Auto, Star, Fixed };

struct TrackDef {
    TrackKind kind = TrackKind::Star;
    float value = 1;  // the star factor or the fixed size; unused for Auto
    constexpr bool operator==(const TrackDef&) const = default;
};

namespace GridDefs {

// Comma-separated; blanks around entries are ignored; "auto" in any case; "*" is "1*".
// An empty text is no track at all. Throws std::invalid_argument for anything else
// (an unknown word, a negative or malformed number, a number too large for a float, an empty
// entry).
[[nodiscard]] std::vector<TrackDef> Parse(std::wstring_view text);

}  // namespace GridDefs

}  // namespace Vantorel::Ui
