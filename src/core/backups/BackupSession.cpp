#include "core/backups/BackupSession.h"

#include "core/base/AppLog.h"
#include "core/base/LocalTime.h"
#include "core/base/Native.h"
#include "core/base/PathUtil.h"
#include "core/backups/BackupStore.h"
#include "core/backups/RegFile.h"
#include "core/backups/Sha256.h"
#include "core/base/TestSeam.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Vantorel::Core {
namespace {

std::wstring RootName(RegHive hive) { return hive == RegHive::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_USERS"; }

// Below the saved key; a deeper key is not saved, and the tree counts as incomplete.
constexpr int kMaxDepth = 40;

bool BackupPrivilege() {
    static const bool enabled = Native::EnablePrivilege(L"SeBackupPrivilege");
    return enabled;
}

// A key whose access list shuts administrators out is read through the backup privilege, which
// reads any key: the caller may take ownership of such a key and delete it afterwards. The key
// itself is opened, never what it points to when it is a registry link (asItself); parents on
// the way to it are opened the ordinary way.
LONG OpenForReading(HKEY parent, const std::wstring& name, UniqueKey& key, bool asItself = true) {
    const DWORD link = asItself ? REG_OPTION_OPEN_LINK : 0;
    LONG rc = ::RegOpenKeyExW(parent, name.c_str(), link, KEY_READ | KEY_WOW64_64KEY, key.put());
    if (rc == ERROR_ACCESS_DENIED && BackupPrivilege())
        rc = ::RegOpenKeyExW(parent, name.c_str(), link | REG_OPTION_BACKUP_RESTORE, KEY_READ | KEY_WOW64_64KEY, key.put());
    return rc;
}

// What a key opened as itself is when it is a registry link.
struct LinkCheck {
    bool IsLink = false;
    bool Known = true;   // false: whether it is one could not be told
    std::wstring Target;  // "HKLM\..." where it points into HKLM or HKU, else its kernel name
};

// A link holds its target in "SymbolicLinkValue" (REG_LINK). A plain key may hold a value of that
// name and type too: the key that the ordinary open reaches decides, since a link leads elsewhere
// (or nowhere, when its target is gone) and a plain key to itself.
LinkCheck CheckLink(HKEY parent, const std::wstring& name, HKEY asItself) {
    LinkCheck check;
    const auto value = Reg::GetValue(asItself, L"SymbolicLinkValue");
    if (!value || value->Type != REG_LINK) return check;
    const std::wstring target(reinterpret_cast<const wchar_t*>(value->Data.data()), value->Data.size() / sizeof(wchar_t));
    UniqueKey followed;
    const LONG rc = OpenForReading(parent, name, followed, false);
    if (rc == ERROR_SUCCESS) {
        const auto self = Reg::Reached(asItself), reached = Reg::Reached(followed.get());
        if (!self || !reached) {
            check.Known = false;
            return check;
        }
        if (*self == *reached) return check;
    } else if (rc != ERROR_FILE_NOT_FOUND) {
        check.Known = false;
        return check;
    }
    const auto location = Reg::FromKernelName(target);
    check.IsLink = true;
    check.Target = location ? location->Display() : target;
    return check;
}

// Reads keys into .reg text, reusing its buffers from key to key.
class KeyWriter {
public:
    explicit KeyWriter(std::wstring& out) : out_(out) {}

    // "[path]", one line per value in the order Windows lists them, an empty line.
    bool WriteBlock(HKEY key, std::wstring_view fullPath, const RegLoc& location) {
        out_.append(L"[").append(fullPath).append(L"]\r\n");
        DWORD maxName = 0, maxData = 0;
        if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                               nullptr, nullptr) == ERROR_SUCCESS) {
            Reserve(maxName + 1, maxData);
        }
        LONG rc = ERROR_SUCCESS;
        for (DWORD index = 0, retries = 0;;) {
            DWORD nameLength = static_cast<DWORD>(name_.size());
            DWORD dataLength = static_cast<DWORD>(data_.size());
            DWORD type = 0;
            rc = ::RegEnumValueW(key, index, name_.data(), &nameLength, nullptr, &type,
                                 reinterpret_cast<BYTE*>(data_.data()), &dataLength);
            if (rc == ERROR_NO_MORE_ITEMS) {
                rc = ERROR_SUCCESS;
                break;
            }
            // The value grew since the size query, or its name is longer than the longest seen.
            if (rc == ERROR_MORE_DATA && ++retries < 8) {
                Reserve(32768, std::max<size_t>(dataLength, data_.size() * 2));
                continue;
            }
            if (rc != ERROR_SUCCESS) break;
            RegFile::AppendValue(out_, std::wstring_view(name_.data(), nameLength), type,
                                 std::string_view(data_.data(), dataLength));
            ++index;
            retries = 0;
        }
        out_.append(L"\r\n");
        if (rc != ERROR_SUCCESS) Comment(location, rc);
        return rc == ERROR_SUCCESS;
    }

    bool ListSubKeys(HKEY key, const RegLoc& location, std::vector<std::wstring>& names) {
        names.clear();
        wchar_t name[256];  // key names are at most 255 characters
        for (DWORD index = 0;; ++index) {
            DWORD length = static_cast<DWORD>(std::size(name));
            const LONG rc = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) return true;
            if (rc != ERROR_SUCCESS) {
                Comment(location, rc);
                return false;
            }
            names.emplace_back(name, length);
        }
    }

    void Comment(const RegLoc& location, DWORD error) {
        CommentLine(L"could not read " + location.Display() + L": " + ErrorMessage(error));
    }

    // A registry link is recorded as what it is: a .reg file has no form that makes one, and a
    // block of it would come back as a plain key.
    void LinkComment(const RegLoc& location, std::wstring_view target) {
        CommentLine(L"registry link not followed: " + location.Display() + L" -> " + std::wstring(target) +
                    L" (a .reg file cannot recreate a link)");
    }

    void TooDeep(const RegLoc& location) {
        CommentLine(L"not saved, more than " + Invariant::Integer(kMaxDepth) + L" levels below the saved key: " +
                    location.Display());
    }

private:
    // A comment is one line: key names and system messages may hold line breaks.
    void CommentLine(const std::wstring& text) { out_.append(L"; ").append(Text::OneLine(text)).append(L"\r\n\r\n"); }

    void Reserve(size_t nameChars, size_t dataBytes) {
        if (name_.size() < nameChars) name_.resize(nameChars);
        if (data_.size() < dataBytes) data_.resize(dataBytes);
    }

    std::wstring& out_;
    std::vector<wchar_t> name_ = std::vector<wchar_t>(256);
    std::string data_ = std::string(4096, '\0');
};

// The key and every key below it, depth first, each subkey's tree before the next subkey, in
// the order Windows lists them, down to kMaxDepth levels below the key. Nothing is left out
// unsaid: whatever the caller deletes afterwards must be in the backup, so a key that could not
// be read, or lies deeper, makes it incomplete (false). A registry link is not followed (it may
// lead back up the tree or into another one): it goes to `links` with its target, and the caller
// deletes it as a link.
bool WriteTree(HKEY hive, const RegLoc& location, std::wstring& out,
               std::vector<std::pair<RegLoc, std::wstring>>& links) {
    struct Frame {
        UniqueKey Key;
        RegLoc Location;
        std::wstring FullPath;
        int Depth = 0;
        std::vector<std::wstring> SubKeys;
        size_t Next = 0;
    };
    KeyWriter writer(out);
    bool complete = true;
    std::vector<Frame> stack;
    // Opens `name` below `parent` as itself and writes it, or notes why it is not written.
    auto enter = [&](HKEY parent, const std::wstring& name, RegLoc loc, std::wstring fullPath, int depth) {
        if (depth > kMaxDepth) {
            writer.TooDeep(loc);
            complete = false;
            return;
        }
        UniqueKey key;
        const LONG rc = OpenForReading(parent, name, key);
        if (rc == ERROR_FILE_NOT_FOUND) return;  // deleted while we read, or never there
        if (rc != ERROR_SUCCESS) {
            // The saved key itself that does not open leaves nothing written.
            if (depth > 0) writer.Comment(loc, static_cast<DWORD>(rc));
            complete = false;
            return;
        }
        const LinkCheck link = CheckLink(parent, name, key.get());
        if (!link.Known) {
            writer.Comment(loc, ERROR_CANTREAD);
            complete = false;
            return;
        }
        if (link.IsLink) {
            writer.LinkComment(loc, link.Target);
            links.emplace_back(std::move(loc), link.Target);
            return;
        }
        complete = writer.WriteBlock(key.get(), fullPath, loc) && complete;
        Frame frame{std::move(key), std::move(loc), std::move(fullPath), depth, {}, 0};
        complete = writer.ListSubKeys(frame.Key.get(), frame.Location, frame.SubKeys) && complete;
        stack.push_back(std::move(frame));
    };
    enter(hive, location.Path, location, RootName(location.Hive) + L"\\" + location.Path, 0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.Next == frame.SubKeys.size()) {
            stack.pop_back();
            continue;
        }
        const std::wstring& name = frame.SubKeys[frame.Next++];
        RegLoc child = frame.Location.Child(name);
        if (!RegFile::CanNameKey(name)) {
            writer.Comment(child, ERROR_INVALID_NAME);
            complete = false;
            continue;
        }
        // Copies: entering pushes onto the stack, which may move the frame.
        const HKEY parent = frame.Key.get();
        const int depth = frame.Depth + 1;
        enter(parent, name, std::move(child), frame.FullPath + L"\\" + name, depth);
    }
    return complete;
}

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
const std::string kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Utf16Bytes(std::wstring_view text) {
    static_assert(sizeof(wchar_t) == 2, "registry.reg is written from UTF-16 text as it is");
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

std::wstring MachineName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = static_cast<DWORD>(std::size(name));
    return ::GetComputerNameW(name, &length) ? std::wstring(name, length) : std::wstring();
}

bool IsForbiddenInFileName(wchar_t c) {
    return c < 32 || c == L'"' || c == L'<' || c == L'>' || c == L'|' || c == L':' || c == L'*' || c == L'?' ||
           c == L'\\' || c == L'/';
}

[[noreturn]] void Fail(const std::wstring& text) { throw std::runtime_error(Text::ToUtf8(text)); }

}  // namespace

BackupSession::BackupSession(std::optional<std::wstring> title)
    : title_(std::move(title)), created_(LocalTime::Now()), reg_(RegFile::Header) {
    if (auto error = BackupStore::EnsureFolder()) Fail(L"Cannot create the backup folder: " + *error);
    // A new folder every time: a second backup in the same second with the same title must not
    // overwrite the first. It inherits the protected access list of "Backups".
    const std::wstring base = PathUtil::Combine(BackupStore::Folder(), FolderName(created_, title_));
    for (int n = 1; n <= 1000; ++n) {
        std::wstring candidate = n == 1 ? base : base + L" (" + Invariant::Integer(n) + L")";
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            folder_ = std::move(candidate);
            // The header first: a backup killed before its commit still lists as what it is.
            const std::string header =
                kUtf8Mark + Text::ToUtf8(InfoHeader(title_, created_, MachineName(), std::nullopt, true));
            if (!infoFile_.Create(PathUtil::Combine(folder_, L"info.txt"), header))
                Fail(L"Cannot write the backup record in " + folder_ + L": " + ErrorMessage(::GetLastError()));
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS) Fail(L"Cannot create the backup folder " + candidate + L": " + ErrorMessage(error));
    }
    Fail(L"Cannot create the backup folder " + base + L": too many backups of that name.");
}

bool BackupSession::SaveKey(const RegLoc& key) noexcept {
    try {
        if (key.Path.empty()) return false;
        std::wstring block;
        std::vector<std::pair<RegLoc, std::wstring>> links;
        const bool complete = WriteTree(key.HiveKey(), key, block, links);
        // The readable record says what a restore cannot bring back.
        for (const auto& [link, target] : links)
            Info() += L"! RegistryLink: " + Text::OneLine(link.Display() + L" -> " + target) +
                      L" (a registry link, recorded here only: registry.reg cannot recreate it, so a restore leaves it "
                      L"out; its target was not saved)\r\n";
        if (block.empty()) return complete;  // nothing there to lose
        return Append(block) && complete;
    } catch (...) {
        return false;
    }
}

bool BackupSession::SaveValue(const RegLoc& key, std::wstring_view valueName) noexcept {
    try {
        if (key.Path.empty()) return false;
        UniqueKey handle;
        const LONG opened = OpenForReading(key.HiveKey(), key.Path, handle);
        if (opened != ERROR_SUCCESS && opened != ERROR_FILE_NOT_FOUND) return false;
        std::string data;
        DWORD type = 0, size = 0;
        LONG rc = ERROR_FILE_NOT_FOUND;
        if (opened == ERROR_SUCCESS) {
            const std::wstring name(valueName);
            rc = ::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, nullptr, &size);
            for (int attempt = 0; rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA; ++attempt) {
                if (attempt == 8) return false;
                data.resize(size);
                rc = ::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                        &size);
                if (rc == ERROR_SUCCESS) break;
            }
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return false;
        }
        std::wstring block = L"[" + RootName(key.Hive) + L"\\" + key.Path + L"]\r\n";
        // A value that is not there is saved as its deletion: the change about to be made may
        // create it (a tweak's SetDword), and the earlier state a restore returns to is without it.
        if (rc == ERROR_SUCCESS) RegFile::AppendValue(block, valueName, type, std::string_view(data.data(), size));
        else RegFile::AppendDeletion(block, valueName);
        block += L"\r\n";
        return Append(block);
    } catch (...) {
        return false;
    }
}

bool BackupSession::Append(std::wstring_view block) noexcept {
    try {
        const size_t start = reg_.size();
        reg_ += block;
        hasRegistry_ = true;
        if (!fileComplete_) return false;
        const bool written = file_.IsOpen()
                                 ? file_.Append(Utf16Bytes(std::wstring_view(reg_).substr(start)))
                                 : file_.Create(PathUtil::Combine(folder_, L"registry.reg"),
                                                std::string(kUtf16Mark) + std::string(Utf16Bytes(reg_)));
        fileComplete_ = written;
        if (written) TestSeam::Step(L"backup.saved");
        return written;
    } catch (...) {
        fileComplete_ = false;
        return false;
    }
}

BackupSession::InfoLines& BackupSession::InfoLines::operator+=(std::wstring_view lines) noexcept {
    try {
        session_.info_ += lines;
        if (session_.infoComplete_) session_.infoComplete_ = session_.infoFile_.Append(Text::ToUtf8(lines));
    } catch (...) {
        session_.infoComplete_ = false;
    }
    return *this;
}

bool BackupSession::MakeDurable() noexcept {
    // info.txt goes first: its open mark is what tells a restore that registry.reg may be cut.
    (void)infoFile_.Flush();
    const bool durable = !hasRegistry_ || (fileComplete_ && file_.Flush());
    TestSeam::Step(L"backup.durable");
    return durable;
}

void BackupSession::Commit() noexcept {
    try {
        const bool flushed = file_.Flush();
        file_.Close();
        infoFile_.Close();
        const std::string_view regBytes = Utf16Bytes(reg_);
        if (hasRegistry_ && (!fileComplete_ || !flushed)) {
            std::string bytes(kUtf16Mark);
            bytes += regBytes;
            const std::wstring file = PathUtil::Combine(folder_, L"registry.reg");
            if (auto error = DurableFile::Replace(file, bytes, L"backup.registry-rewritten")) {
                AppLog::Write(L"Backup write failed: " + *error);
            } else {
                fileComplete_ = true;
            }
        }
        // What registry.reg must be, so that a restore can tell a damaged or cut file from it.
        std::optional<RegistryFileRecord> record;
        if (hasRegistry_) {
            Sha256 hash;
            hash.Add(kUtf16Mark);
            hash.Add(regBytes);
            if (auto digest = hash.Finish()) record = RegistryFileRecord{kUtf16Mark.size() + regBytes.size(), *digest};
        }
        // In one step: a kill or power loss leaves the open record or the committed one.
        const std::string info = kUtf8Mark + Text::ToUtf8(InfoHeader(title_, created_, MachineName(), record) + info_);
        if (auto error = DurableFile::Replace(PathUtil::Combine(folder_, L"info.txt"), info, L"backup.commit"))
            AppLog::Write(L"Backup write failed: " + *error);
    } catch (const std::exception& e) {
        AppLog::Write(L"Backup write failed: " + Text::FromUtf8(e.what()));
    } catch (...) {
        AppLog::Write(L"Backup write failed.");
    }
}

std::wstring BackupSession::FolderName(const Invariant::DateTime& now, const std::optional<std::wstring>& title) {
    std::wstring clean;
    for (wchar_t c : title.value_or(L"Uninstall"))
        if (!IsForbiddenInFileName(c)) clean.push_back(c);
    size_t cut = std::min<size_t>(clean.size(), 60);
    if (cut < clean.size() && clean[cut - 1] >= 0xD800 && clean[cut - 1] <= 0xDBFF) --cut;  // keep a pair whole
    clean.resize(cut);
    std::wstring_view name = Text::Trim(clean);
    // Windows drops trailing dots and blanks when it creates a folder; paths built from the
    // untrimmed name would then miss it.
    while (!name.empty() && (name.back() == L'.' || Text::IsWhiteSpace(name.back()))) name.remove_suffix(1);
    std::wstring folder = Invariant::Format(now, L"yyyyMMdd-HHmmss");
    if (!name.empty()) folder.append(L" ").append(name);
    return folder;
}

std::wstring BackupSession::InfoHeader(const std::optional<std::wstring>& title, const Invariant::DateTime& now,
                                       std::wstring_view machine, const std::optional<RegistryFileRecord>& registry,
                                       bool open) {
    std::wstring header = std::wstring(open ? BackupInfo::OpenMark : L"") + L"Title=" + Text::OneLine(title.value_or(L"")) +
                          L"\r\nDate=" + Invariant::Format(now, L"yyyy-MM-dd HH:mm:ss") + L"\r\nMachine=" +
                          std::wstring(machine) + L"\r\n";
    if (registry) header += L"Registry=" + registry->Text() + L"\r\n";
    return header + L"\r\n";
}

}  // namespace Vantorel::Core
