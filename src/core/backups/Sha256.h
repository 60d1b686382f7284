#pragma once
// SHA-256 through Windows' own cryptography provider (CNG), fed in pieces.

#include "core/base/Handles.h"

#include <bcrypt.h>

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

namespace Detail {
inline void CloseAlgorithm(BCRYPT_ALG_HANDLE h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
inline void DestroyHash(BCRYPT_HASH_HANDLE h) noexcept { ::BCryptDestroyHash(h); }
}  // namespace Detail

class Sha256 {
public:
    Sha256();

    void Add(std::string_view bytes);
    // 64 lower-case hexadecimal digits; nothing when the provider failed at any step.
    [[nodiscard]] std::optional<std::wstring> Finish();

    [[nodiscard]] static std::optional<std::wstring> Of(std::string_view bytes);

private:
    // Declared in this order so that the hash goes before its provider.
    UniqueResource<Detail::Traits<BCRYPT_ALG_HANDLE, Detail::CloseAlgorithm>> algorithm_;
    UniqueResource<Detail::Traits<BCRYPT_HASH_HANDLE, Detail::DestroyHash>> hash_;
    bool failed_ = false;
};

}  // namespace Vantorel::Core
