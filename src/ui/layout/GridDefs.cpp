#include "ui/layout/GridDefs.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace Vantorel::Ui::GridDefs {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Fail(std::wstring_view entry) {
    std::string narrow;
    for (wchar_t c : entry) narrow += c < 128 ? static_cast<char>(c) : '?';
    throw std::invalid_argument("Invalid grid track definition: \"" + narrow + "\".");
}

// Digits with at most one decimal point; the culture never matters here. A number a float
// cannot hold (past 3.4e38, or so small that it vanishes) is malformed too: it would size a
// track as infinity.
bool ParseNumber(std::wstring_view s, float& out) {
    if (s.empty() || s.size() > 400) return false;
    std::string ascii;
    bool digits = false, point = false;
    for (wchar_t c : s) {
        if (c >= L'0' && c <= L'9') {
            digits = true;
        } else if (c == L'.' && !point) {
            point = true;
        } else {
            return false;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (!digits) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != ascii.data() + ascii.size() || !(value <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool IsAuto(std::wstring_view s) {
    static constexpr std::wstring_view word = L"auto";
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = (s[i] >= L'A' && s[i] <= L'Z') ? static_cast<wchar_t>(s[i] + 32) : s[i];
        if (c != word[i]) return false;
    }
    return true;
}

TrackDef ParseEntry(std::wstring_view raw) {
    const std::wstring_view entry = Trim(raw);
    if (IsAuto(entry)) return {TrackKind::Auto, 0};
    if (const size_t star = entry.find(L'*'); star != std::wstring_view::npos) {
        const std::wstring_view factor = Trim(entry.substr(0, star));
        const std::wstring_view after = Trim(entry.substr(star + 1));
        TrackDef track{TrackKind::Star, 1};
        if (!factor.empty() && !ParseNumber(factor, track.value)) Fail(raw);
        if (!after.empty() && (after.front() != L'>' || !ParseNumber(Trim(after.substr(1)), track.keep))) Fail(raw);
        return track;
    }
    TrackDef track{TrackKind::Fixed, 0};
    const size_t mark = entry.find(L'?');
    if (mark != std::wstring_view::npos) {
        track.givesWay = true;
        const std::wstring_view floor = Trim(entry.substr(mark + 1));
        if (!floor.empty() && !ParseNumber(floor, track.keep)) Fail(raw);
    }
    if (!ParseNumber(Trim(entry.substr(0, mark)), track.value) || track.keep > track.value) Fail(raw);
    return track;
}

}  // namespace

std::vector<TrackDef> Parse(std::wstring_view text) {
    std::vector<TrackDef> tracks;
    if (Trim(text).empty()) return tracks;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(L',', start);
        tracks.push_back(ParseEntry(text.substr(start, comma == std::wstring_view::npos ? text.npos : comma - start)));
        if (comma == std::wstring_view::npos) break;
        start = comma + 1;
    }
    return tracks;
}

std::vector<float> Solve(const std::vector<TrackDef>& tracks, float space, const std::vector<float>& contentSizes) {
    std::vector<float> sizes(tracks.size(), 0);
    float used = 0, factors = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        switch (tracks[i].kind) {
            case TrackKind::Fixed: sizes[i] = tracks[i].value; break;
            case TrackKind::Auto: sizes[i] = i < contentSizes.size() ? contentSizes[i] : 0; break;
            case TrackKind::Star: factors += tracks[i].value; continue;
        }
        used += sizes[i];
    }
    float minimum = 0;
    for (const TrackDef& track : tracks) {
        if (track.kind == TrackKind::Star) minimum += track.keep;
    }
    float lacking = minimum - std::max(0.0f, space - used);
    for (size_t i = tracks.size(); i-- > 0 && lacking > 0;) {
        if (tracks[i].kind != TrackKind::Fixed || !tracks[i].givesWay) continue;
        // A track with nothing to keep goes whole: a column cut anywhere would cut its texts.
        const float yielded = tracks[i].keep > 0 ? std::min(sizes[i] - tracks[i].keep, lacking) : sizes[i];
        sizes[i] -= yielded;
        used -= yielded;
        lacking -= yielded;
    }
    const float rest = std::max(0.0f, space - used);
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].kind == TrackKind::Star) sizes[i] = factors > 0 ? rest * tracks[i].value / factors : 0;
    }
    return sizes;
}

float Wanted(const std::vector<TrackDef>& tracks) {
    float wanted = 0;
    for (const TrackDef& track : tracks) wanted += track.kind == TrackKind::Star ? track.keep : track.value;
    return wanted;
}

float Least(const std::vector<TrackDef>& tracks) {
    float least = 0;
    for (const TrackDef& track : tracks) {
        if (track.kind == TrackKind::Star) least += track.keep;
        else if (track.kind == TrackKind::Fixed) least += track.givesWay ? track.keep : track.value;
    }
    return least;
}

}  // namespace Vantorel::Ui::GridDefs
