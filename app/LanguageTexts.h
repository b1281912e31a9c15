#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One user-interface text in the three languages the program speaks. The texts are UTF-8.
struct TNDTextRow {
  std::uint64_t Id;
  const char* English;
  const char* Polish;
  const char* German;
};

inline constexpr std::size_t NDTextCount = 499;

// Every text id with its three wordings, in the order the packs add them.
extern const std::array<TNDTextRow, NDTextCount> NDTextTable;
