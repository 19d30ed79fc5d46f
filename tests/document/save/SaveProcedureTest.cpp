#include <gtest/gtest.h>

#include "document/core/save/SaveProcedure.h"

namespace {

TEST(SaveProcedure, Placeholder) { EXPECT_EQ(ProposeSaveName("html3.htm", false), "html3.txt"); }

}  // namespace
