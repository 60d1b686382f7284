#include "core/backups/Sha256.h"

#include <limits>

namespace Vantorel::Core {

Sha256::Sha256() {
    failed_ = !BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(algorithm_.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
              !BCRYPT_SUCCESS(::BCryptCreateHash(algorithm_.get(), hash_.put(), nullptr, 0, nullptr, 0, 0));
}

void Sha256::Add(std::string_view bytes) {
    while (!failed_ && !bytes.empty()) {
        const size_t piece = std::min<size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        failed_ = !BCRYPT_SUCCESS(::BCryptHashData(hash_.get(), data, static_cast<ULONG>(piece), 0));
        bytes.remove_prefix(piece);
    }
}

std::optional<std::wstring> Sha256::Finish() {
    UCHAR digest[32];
    if (failed_ || !BCRYPT_SUCCESS(::BCryptFinishHash(hash_.get(), digest, sizeof digest, 0))) {
        failed_ = true;
        return std::nullopt;
    }
    failed_ = true;  // a finished hash takes no more data
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    for (UCHAR b : digest) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

std::optional<std::wstring> Sha256::Of(std::string_view bytes) {
    Sha256 hash;
    hash.Add(bytes);
    return hash.Finish();
}

}  // namespace Vantorel::Core
