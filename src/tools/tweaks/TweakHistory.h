#pragma once
// What a tweak's settings were before an apply changed them, kept as a file in that apply's
// backup, so that a revert puts back what the user had instead of Windows' defaults. A record
// names its tweak and what it describes ("value:CDM\SoftLandingEnabled", "scheme", ...); its
// state is a short text the tweak writes and reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class TweakHistory {
public:
    static constexpr const wchar_t* FileName = L"tweak-state.txt";

    // Keeps the first state remembered for a tweak and thing: the one before the run changed it.
    void Remember(std::wstring_view tweakId, std::wstring_view what, std::wstring_view state);
    // Nothing when no record is known, or when the newest one is damaged.
    [[nodiscard]] std::optional<std::wstring> Recall(std::wstring_view tweakId, std::wstring_view what) const;
    // The newest record of the thing was cut short (a kill or power loss while it was written).
    [[nodiscard]] bool IsDamaged(std::wstring_view tweakId, std::wstring_view what) const;
    // Where the newest record came from (the backup folder of its run); nothing when not known.
    [[nodiscard]] std::optional<std::wstring> Source(std::wstring_view tweakId, std::wstring_view what) const;
    // The whole record of the next older run behind the newest one: what that newest run kept
    // when it found the setting as the tweak sets it already.
    [[nodiscard]] std::optional<std::wstring> RecallOlder(std::wstring_view tweakId, std::wstring_view what) const;
    [[nodiscard]] bool Empty() const noexcept { return records_.empty(); }

    // One line per record: the tweak, what, the state, separated by tabs.
    [[nodiscard]] std::wstring Text() const;
    [[nodiscard]] static std::wstring Line(std::wstring_view tweakId, std::wstring_view what, std::wstring_view state);
    [[nodiscard]] static std::wstring TimeLine(uint64_t runTime);
    // The file of a run: a first line with the run's time (a clock that only grows, finer than
    // the backups' dates, which two runs within one second share), then the records.
    [[nodiscard]] std::wstring FileText(uint64_t runTime) const;
    // The run's time of a file; nothing when it has none.
    [[nodiscard]] static std::optional<uint64_t> RunTime(std::wstring_view fileText);
    // Adds the records of an older run's file, kept in `source` (its backup folder); what is
    // known already stays, so a history read newest first recalls the newest record of each
    // thing. Malformed lines are skipped; a last line without its line end was cut short: it
    // names a damaged record, never a state.
    void AddOlder(std::wstring_view text, std::wstring_view source = {});

private:
    struct Record {
        std::wstring TweakId, What, State;
        bool Damaged = false;
        std::wstring Source;
        std::optional<std::wstring> Older;
    };
    [[nodiscard]] Record* Find(std::wstring_view tweakId, std::wstring_view what);
    [[nodiscard]] const Record* Find(std::wstring_view tweakId, std::wstring_view what) const;
    std::vector<Record> records_;
};

}  // namespace Vantorel::Core
