#pragma once
// A small file system held in memory for the diagnosis walk: entries with attributes, refused
// probes and listings that break off, plus a record of what the walk asked.

#include "tools/diagnosis/PathDiagnostics.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Testing {

class DiagnosisMemory final : public Core::DiagnosisSystem {
public:
    struct Entry {
        uint32_t Attributes = 0;
        uint32_t ProbeError = 0;
        uint32_t ReadError = 0;     // reading the attributes fails with it
        uint32_t ListError = 0;     // a folder: the listing fails with it...
        size_t ListErrorAfter = 0;  // ...after handing out this many names
        std::vector<std::wstring> Children;  // names in listing order
    };

    // Adds a file or folder (attributes with 0x10) and links it into its parent's listing.
    Entry& Add(const std::wstring& path, uint32_t attributes = 0);
    Entry& Folder(const std::wstring& path) { return Add(path, Core::PathDiagnostics::AttributeDirectory); }

    std::optional<std::wstring> Refusal;           // the safety guard's answer for every path
    std::vector<Core::LockerInfo> LockersFound;    // what the process lookup reports
    std::vector<std::wstring> LookupErrorsFound;
    std::vector<std::wstring> AttributeReads;      // paths in the order asked
    std::vector<std::vector<std::wstring>> LookupCalls;

    std::optional<std::wstring> CheckPath(const std::wstring& path) override { return Refusal; }
    Attributes ReadAttributes(const std::wstring& path) override;
    uint32_t ProbeDelete(const std::wstring& path) override;
    std::wstring ErrorMessage(uint32_t code) override { return L"message " + std::to_wstring(code); }
    std::wstring ReadOwner(const std::wstring& path) override { return L"S-1-5-32-544"; }
    std::unique_ptr<Listing> List(const std::wstring& folder, Error& error) override;
    std::vector<Core::LockerInfo> FindLockers(const std::vector<std::wstring>& files, std::vector<std::wstring>* errors,
                                              std::stop_token token) override;

private:
    std::map<std::wstring, Entry> entries_;
};

}  // namespace Vantorel::Testing
