// Random registry trees saved, deleted and put back with Windows' own `reg import` must come
// back byte for byte (but for the terminator Windows may add to a text stored without one).
#include "core/backups/BackupSession.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/backups/RegFile.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace Vantorel::Core {
namespace {

struct Value {
    DWORD Type = 0;
    std::string Data;
    bool operator==(const Value&) const = default;
};
// Key path below the root → value name → value.
using Tree = std::map<std::wstring, std::map<std::wstring, Value>>;

void Capture(HKEY key, const std::wstring& path, Tree& tree) {
    auto& values = tree[path];
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        if (::RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::string data(size, '\0');
        nameLength = 16384;
        ::RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        data.resize(size);
        values[std::wstring(name, nameLength)] = Value{type, data};
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        UniqueKey child;
        ASSERT_EQ(::RegOpenKeyExW(key, name, 0, KEY_READ | KEY_WOW64_64KEY, child.put()), ERROR_SUCCESS);
        Capture(child.get(), path + L"\\" + std::wstring(name, length), tree);
    }
}

Tree Capture(const RegLoc& root) {
    Tree tree;
    auto key = root.Open();
    if (key) Capture(key.get(), L"", tree);
    return tree;
}

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::wstring Name(bool forKey) {
        // Characters that need escaping or that an importer might misread.
        static const std::wstring odd = L"\\\"[]=@;:#-, .'\u00E9\u0111\u01B0\u1EDD\u4E2D\u00DF";
        std::wstring name;
        const int length = Number(1, 12);
        for (int i = 0; i < length; ++i) {
            if (Number(0, 3) == 0) name.push_back(odd[Number(0, static_cast<int>(odd.size()) - 1)]);
            else name.push_back(static_cast<wchar_t>(L'a' + Number(0, 25)));
        }
        if (!forKey && Number(0, 15) == 0) name.insert(Number(0, static_cast<int>(name.size())), 1, Number(0, 1) ? L'\n' : L'\r');
        if (forKey) std::replace(name.begin(), name.end(), L'\\', L'_');  // a key name cannot hold one
        return name;
    }

    Value RandomValue() {
        static const DWORD types[] = {REG_NONE,      REG_SZ,   REG_SZ,     REG_EXPAND_SZ,         REG_BINARY, REG_DWORD,
                                      REG_DWORD_BIG_ENDIAN, REG_LINK, REG_MULTI_SZ, REG_RESOURCE_LIST, REG_QWORD,
                                      0x1234,        0xFFFF0001};
        Value v;
        v.Type = types[Number(0, static_cast<int>(std::size(types)) - 1)];
        switch (v.Type) {
            case REG_SZ:
            case REG_EXPAND_SZ: {
                switch (Number(0, 4)) {
                    case 0: v.Data = Text::ToUtf16Le(Name(false) + L"\r\nline 2") + std::string(2, '\0'); break;
                    case 1: v.Data = Text::ToUtf16Le(Name(false)); break;                             // no terminator
                    case 2: v.Data = Text::ToUtf16Le(L"a") + std::string(2, '\0') + "b"; break;      // odd length
                    case 3: v.Data = std::string(2, '\0'); break;                                      // empty text
                    default: v.Data = Text::ToUtf16Le(Name(false) + L" C:\\Program Files\\x") + std::string(2, '\0');
                }
                break;
            }
            case REG_MULTI_SZ:
                for (int i = Number(0, 3); i > 0; --i)
                    v.Data += (Number(0, 2) ? Text::ToUtf16Le(Name(false)) : std::string()) + std::string(2, '\0');
                v.Data += std::string(2, '\0');
                break;
            case REG_DWORD: v.Data = Bytes(Number(0, 4) ? 4 : Number(0, 7)); break;
            case REG_QWORD: v.Data = Bytes(8); break;
            default: v.Data = Bytes(Number(0, 6) ? Number(0, 40) : Number(200, 3000));
        }
        return v;
    }

    std::string Bytes(int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(Number(0, 255)));
        return bytes;
    }

    // Fills `key` with values and, while depth allows, subkeys.
    void Fill(const RegLoc& key, int depth, int maxDepth) {
        UniqueKey created;
        ASSERT_EQ(::RegCreateKeyExW(key.HiveKey(), key.Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                    nullptr, created.put(), nullptr),
                  ERROR_SUCCESS);
        for (int i = Number(0, 5); i > 0; --i) {
            const Value v = RandomValue();
            const std::wstring name = Number(0, 6) == 0 ? L"" : Name(false);
            Fixture::SetRegistryValue(key, name, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size()));
        }
        if (depth >= maxDepth) return;
        for (int i = Number(0, 3); i > 0; --i) Fill(key.Child(Name(true)), depth + 1, maxDepth);
    }

private:
    std::mt19937 random_;
};

class BackupRoundTrip : public testing::TestWithParam<unsigned> {};

TEST_P(BackupRoundTrip, RandomTreeComesBackByteForByte) {
    const unsigned seed = GetParam();
    Generator generate(seed);
    Fixture::TempKey root;
    generate.Fill(root.Loc(), 0, 3);
    // A chain as deep as a backup goes (40 levels below the saved key), with data at its far end.
    RegLoc deep = root.Loc();
    for (int depth = 1; depth <= 40; ++depth) deep = deep.Child(L"d" + Invariant::Integer(depth));
    generate.Fill(deep, 0, 0);
    const Tree before = Capture(root.Loc());
    ASSERT_GT(before.size(), 40u);

    BackupSession session(L"Round trip " + Invariant::Integer(seed));
    ASSERT_TRUE(session.SaveKey(root.Loc()));
    session.Commit();
    Fixture::DeleteRegistryTree(root.Loc());
    ASSERT_FALSE(root.Loc().Exists());

    BackupInfo info;
    info.Folder = session.Folder();
    info.Title = L"Round trip";
    const auto error = BackupStore::Restore(info);
    ASSERT_FALSE(error) << *error;
    const Tree after = Capture(root.Loc());
    EXPECT_EQ(after.size(), before.size()) << "seed " << seed;
    for (const auto& [path, values] : before) {
        const auto it = after.find(path);
        ASSERT_NE(it, after.end()) << "seed " << seed << ": key " << Text::ToUtf8(path) << " missing";
        for (const auto& [name, value] : values) {
            const auto v = it->second.find(name);
            ASSERT_NE(v, it->second.end()) << "seed " << seed << ": value " << Text::ToUtf8(name) << " in "
                                           << Text::ToUtf8(path) << " missing";
            EXPECT_TRUE(RegFile::ImportedAs({name, value.Type, value.Data}, v->second.Type, v->second.Data))
                << Text::ToUtf8(path) << " : " << Text::ToUtf8(name) << " type " << v->second.Type << ", "
                << v->second.Data.size() << " bytes";
        }
        EXPECT_EQ(it->second.size(), values.size()) << Text::ToUtf8(path);
    }
    Fixture::RemoveTree(session.Folder());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BackupRoundTrip, testing::Values(1u, 2u, 3u, 20240611u));

}  // namespace
}  // namespace Vantorel::Core
