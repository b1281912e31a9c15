/*
 * Checks that MakeIdentifier turns each byte that cannot stand in an identifier into an
 * underscore, including a leading digit and every byte of a multi-byte letter, so the length never
 * changes and an identifier passes through unchanged.
 */
#include <gtest/gtest.h>

#include "expr/Identifier.h"

namespace {

TEST(Identifier, MakeIdentifier)
{
  struct TCase {
    const char* Text;
    const char* Expected;
  };
  const TCase cases[] = {
      {"1 x", "__x"},
      {"suma_1", "suma_1"},
      {"zmienną", "zmienn__"},  // the two bytes of the letter each become "_"
      {"", ""},
      {"_a9", "_a9"},
      {"9", "_"},
      {"Ab-c.d", "Ab_c_d"},
      {"żółw", "______w"},
      {"a\tb\n", "a_b_"},
  };
  for (const auto& c : cases) {
    const std::string id = MakeIdentifier(c.Text);
    EXPECT_EQ(id, c.Expected) << c.Text;
    EXPECT_EQ(id.size(), std::string_view(c.Text).size());
    EXPECT_EQ(MakeIdentifier(id), id);  // an identifier stays unchanged
  }
}

}  // namespace
