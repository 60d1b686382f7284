#include "core/support/ExceptionText.h"

#include "core/support/Text.h"

#include <typeinfo>
#if defined(__GNUC__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace Vantorel::Core {
namespace {

std::string TypeName(const std::type_info& type) {
#if defined(__GNUC__)
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && name) {
        std::string out(name);
        std::free(name);
        return out;
    }
    std::free(name);
#endif
    return type.name();
}

}  // namespace

std::wstring ExceptionText(const std::exception_ptr& error) noexcept {
    try {
        if (!error) return L"Unknown error.";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return Text::FromUtf8(TypeName(typeid(e))) + L": " + Text::FromUtf8(e.what());
        } catch (...) {
            return L"Unknown error (not a standard exception).";
        }
    } catch (...) {
        return L"Unknown error.";
    }
}

std::wstring ExceptionMessage(const std::exception_ptr& error) noexcept {
    try {
        if (!error) return L"Unknown error.";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return Text::FromUtf8(e.what());
        } catch (...) {
            return L"Unknown error (not a standard exception).";
        }
    } catch (...) {
        return L"Unknown error.";
    }
}

}  // namespace Vantorel::Core
