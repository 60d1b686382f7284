#pragma once
// Grid track definitions as written at the call site: "Auto,*,1.6*,120". A track is sized
// to its content (Auto), takes a share of the rest (n*), or has a fixed size in DIPs.
// Where room runs short the track users read keeps a minimum and others give way:
// "*>200" is a share that keeps 200; "90?" is a fixed track that disappears whole when a
// share needs its room, "320?240" one that narrows down to 240 for it. Tracks give way from
// the last one back ("34,40,*>200,90?,96?,104": the 96 goes first, then the 90).

#include <string_view>
#include <vector>

namespace Vantorel::Ui {

enum class TrackKind : unsigned char { Auto, Star, Fixed };

struct TrackDef {
    TrackKind kind = TrackKind::Star;
    float value = 1;  // the star factor or the fixed size; unused for Auto
    float keep = 0;   // a share's minimum; a fixed track's size when it has given way
    bool givesWay = false;  // a fixed track that yields to a share short of its minimum
    constexpr bool operator==(const TrackDef&) const = default;
};

namespace GridDefs {

// Comma-separated; blanks around entries are ignored; "auto" in any case; "*" is "1*".
// An empty text is no track at all. Throws std::invalid_argument for anything else
// (an unknown word, a negative or malformed number, a number too large for a float, an empty
// entry).
[[nodiscard]] std::vector<TrackDef> Parse(std::wstring_view text);

// The sizes of tracks across a finite space: a fixed track its size, an auto track its
// content (`contentSizes[i]`, 0 when missing), and the star tracks share what is left by
// their factors (nothing when nothing is left), after the tracks that give way have yielded
// what the shares lack of their minimums. The one rule a grid and a list's row
// painter both follow, so a header and its rows line up.
[[nodiscard]] std::vector<float> Solve(const std::vector<TrackDef>& tracks, float space,
                                       const std::vector<float>& contentSizes = {});

// The width the tracks want before any gives way: fixed sizes and the shares' minimums.
[[nodiscard]] float Wanted(const std::vector<TrackDef>& tracks);
// The width they keep once every track that gives way has: what never gives way, the floors
// of the tracks that narrow, and the shares' minimums.
[[nodiscard]] float Least(const std::vector<TrackDef>& tracks);

}  // namespace GridDefs

}  // namespace Vantorel::Ui
