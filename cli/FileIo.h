// Raw byte input and output on POSIX descriptors: no text mode, no locale, NUL bytes kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Each returns the reason (strerror text or our own) when it fails, nothing on success.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes);
std::optional<std::string> ReadDescriptor(int fd, std::string& bytes);
std::optional<std::string> WriteAll(int fd, std::string_view bytes);
