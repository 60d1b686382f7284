#pragma once
// The text shown and logged for an exception that reached a top-level handler:
// its type, then its message.

#include <exception>
#include <string>

namespace Vantorel::Core {

[[nodiscard]] std::wstring ExceptionText(const std::exception_ptr& error) noexcept;
// Its message alone, for a dialog that tells the user what failed.
[[nodiscard]] std::wstring ExceptionMessage(const std::exception_ptr& error) noexcept;

}  // namespace Vantorel::Core
