#include "DiagnosisMemory.h"

namespace Vantorel::Testing {
namespace {

class MemoryListing final : public Core::DiagnosisSystem::Listing {
public:
    explicit MemoryListing(const DiagnosisMemory::Entry& folder) : folder_(folder) {}
    bool Next(std::wstring& name, Core::DiagnosisSystem::Error& error) override {
        if (folder_.ListError != 0 && next_ == folder_.ListErrorAfter) {
            error = {folder_.ListError, L"listing broke off"};
            return false;
        }
        if (next_ >= folder_.Children.size()) return false;
        name = folder_.Children[next_++];
        return true;
    }

private:
    const DiagnosisMemory::Entry& folder_;
    size_t next_ = 0;
};

}  // namespace

DiagnosisMemory::Entry& DiagnosisMemory::Add(const std::wstring& path, uint32_t attributes) {
    const bool known = entries_.contains(path);
    Entry& entry = entries_[path];
    entry.Attributes = attributes;
    const size_t slash = path.find_last_of(L'\\');
    if (!known && slash != std::wstring::npos && path.size() > 3) {
        const std::wstring parent = slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
        if (!entries_.contains(parent)) Folder(parent);
        entries_[parent].Children.push_back(path.substr(slash + 1));
    }
    return entry;
}

Core::DiagnosisSystem::Attributes DiagnosisMemory::ReadAttributes(const std::wstring& path) {
    AttributeReads.push_back(path);
    const auto found = entries_.find(path);
    if (found == entries_.end()) return {0, {2, L"Could not find '" + path + L"'."}};
    if (found->second.ReadError != 0) return {0, {found->second.ReadError, L"cannot read " + path}};
    return {found->second.Attributes, {}};
}

uint32_t DiagnosisMemory::ProbeDelete(const std::wstring& path) {
    const auto found = entries_.find(path);
    return found == entries_.end() ? 2 : found->second.ProbeError;
}

std::unique_ptr<Core::DiagnosisSystem::Listing> DiagnosisMemory::List(const std::wstring& folder, Error& error) {
    const auto found = entries_.find(folder);
    if (found == entries_.end()) {
        error = {3, L"no folder " + folder};
        return nullptr;
    }
    if (found->second.ListError != 0 && found->second.ListErrorAfter == 0) {
        error = {found->second.ListError, L"cannot list " + folder};
        return nullptr;
    }
    return std::make_unique<MemoryListing>(found->second);
}

std::vector<Core::LockerInfo> DiagnosisMemory::FindLockers(const std::vector<std::wstring>& files,
                                                           std::vector<std::wstring>* errors, std::stop_token token) {
    LookupCalls.push_back(files);
    if (errors) errors->insert(errors->end(), LookupErrorsFound.begin(), LookupErrorsFound.end());
    return LockersFound;
}

}  // namespace Vantorel::Testing
