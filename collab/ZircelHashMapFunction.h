#pragma once

#include <concepts>
#include <cstdint>

// What a map needs of its hash function class: a Hash(key) that the map calls without an
// instance.
template <typename H, typename K>
concept TZircelHashMapAbstractFunction = requires(const K& key)
{
  {
    H::Hash(key)
    } -> std::same_as<std::uint32_t>;
};

// Hashes an integer id by identity (a 64-bit one by its low 32 bits): consecutive ids fall into
// consecutive buckets, which is what gives the database its ascending file order.
struct TZircelHashMapUInt32Function {
  template <std::integral K>
  static std::uint32_t Hash(const K& key)
  {
    return static_cast<std::uint32_t>(key);
  }
};
