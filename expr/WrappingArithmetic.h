// Integer arithmetic of the expression language: 64 bits that wrap around on overflow, as the
// language's integers do, without the undefined behaviour of signed overflow.
#pragma once

#include <cstdint>

inline std::int64_t WrapAdd(std::int64_t a, std::int64_t b)
{
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t WrapSub(std::int64_t a, std::int64_t b)
{
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t WrapMul(std::int64_t a, std::int64_t b)
{
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
inline std::int64_t WrapNeg(std::int64_t a) { return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a)); }

// 2^63: the first double beyond the 64-bit integers.
inline constexpr double TwoPow63 = 9223372036854775808.0;
