// The environment part of test_support.h, in a file of its own: the
// stand-ins link only this, and stay free of std::filesystem's weight (they
// are copied into every kit a test lays out, and started many times).
#include <windows.h>

#include "system.h"
#include "test_support.h"

namespace test_support {

std::optional<std::string> environment_variable(const std::string& name) {
  const std::wstring wide_name = platform::widen(name);
  const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(wide_name.c_str(), value.data(), size));
  return platform::narrow(value);
}

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
  SetEnvironmentVariableW(platform::widen(name).c_str(), value ? platform::widen(*value).c_str() : nullptr);
}

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value)
    : name_(name), previous_(environment_variable(name)) {
  set_environment_variable(name_, value);
}

ScopedVariable::~ScopedVariable() { set_environment_variable(name_, previous_); }

}  // namespace test_support
