// Layout rules of the private DEVMODE: N-up order, binding edge and side, combination, the
// duplex requests and the public duplex value, as tables of record states.
#include "caps_fixture.h"
#include "orientation_rules.h"

namespace {

using namespace capstest;
using namespace pdm;

// Each rule works on the private DEVMODE in dm_ and, where it takes one, on model_; both come from
// CapsTest. The rows run through Set first, because rules such as Lay_NormaliseNupStyle change the
// record in place and a row must not start from the result of the row before it.
class LayoutRules : public CapsTest {
 protected:
  void SetUp() override {
    CapsTest::SetUp();
    model_->BindingEdge = 0;
    model_->BookletPrint = 0;
    Set(1, 0, 0, 1, 0);
  }
  // Orientation, N-up (0 off, else Nup_op), rotation, sides, adhesive byte.
  void Set(BYTE orientation, BYTE nupOp, BYTE rotate, BYTE sides, BYTE adhesive) {
    // N-up style, binding edge, binding side and combination are not written here, so a test sets
    // the one it needs after this call.
    BYTE* dm = dm_.data();
    Pdm_Set(dm, kOrientation, orientation);
    // The N-up switch follows the operation: nupOp 0 clears both fields, any other value sets the
    // switch to 1.
    Pdm_Set(dm, kNup, nupOp ? 1 : 0);
    Pdm_Set(dm, kNupOp, nupOp);
    Pdm_Set(dm, kRotate180, rotate);
    Pdm_Set(dm, kDoubleSides, sides);
    Pdm_Set(dm, kAdhesiveBinding, adhesive);
    Pdm_Set(dm, kOutPaperSize, kOutPaperSameAsDocument);
    Pdm_Set(dm, kPaperCode, 9);
  }
};

// With Nup_op 1, orientation 1 ends in styles 0 or 1 and orientation 2 in 2 or 3, keeping the
// parity: style 3 becomes 1 on orientation 1, and style 1 becomes 3 on orientation 2. Nup_op 2
// moves style 1 to 4 and keeps 6. With N-up off or Nup_op 7, style 5 stays.
TEST_F(LayoutRules, NupStyleFollowsTheSheet) {
  struct Row {
    BYTE orientation, nupOp, style, expected;
  } rows[] = {
      {1, 1, 2, 0}, {2, 1, 2, 2}, {1, 1, 3, 1}, {2, 1, 1, 3}, {1, 2, 1, 4}, {1, 2, 6, 6}, {1, 0, 5, 5}, {1, 7, 5, 5},
  };
  for (const Row& r : rows) {
    Set(r.orientation, r.nupOp, 0, 1, 0);
    Pdm_Set(dm_.data(), kNupStyle, r.style);
    Lay_NormaliseNupStyle(dm_.data());
    EXPECT_EQ(r.expected, Pdm_Get(dm_.data(), kNupStyle)) << int(r.orientation) << " " << int(r.nupOp) << " " << int(r.style);
  }
}

// With "4Bind", orientation 1 turns edge 3 into 1 and 4 into 6, while orientation 2 turns 0 into 2
// and 6 into 4; a foreign edge such as 15 falls back to 0. The 2-up row turns 1 into 3, the
// opposite of what orientation 1 does without N-up.
TEST_F(LayoutRules, BindingEdgeNormalisation) {
  struct Row {
    DWORD fourBind;
    BYTE orientation, nupOp, edge, expected;
  } rows[] = {
      {0, 1, 0, 3, 14}, {0, 1, 0, 16, 16}, {0, 2, 0, 0, 14},  // without "4Bind": only 14 to 17
      {1, 1, 0, 3, 1},  {1, 1, 0, 4, 6},   {1, 1, 0, 7, 7},  {1, 1, 0, 15, 0},
      {1, 2, 0, 0, 2},  {1, 2, 0, 6, 4},   {1, 2, 0, 5, 5},  {1, 1, 1, 1, 3},  // 2-up turns the sheet
      {1, 1, 6, 9, 9},  // n above 5: unchanged
  };
  for (const Row& r : rows) {
    model_->BindingEdge = r.fourBind;
    Set(r.orientation, r.nupOp, 0, 1, 0);
    Pdm_Set(dm_.data(), kBindingEdge, r.edge);
    Lay_NormaliseBindingEdge(*model_, dm_.data());
    EXPECT_EQ(r.expected, Pdm_Get(dm_.data(), kBindingEdge)) << r.fourBind << " " << int(r.orientation) << " " << int(r.edge);
  }
}

// Orientation 1 takes sides 1 and 2 and orientation 2 takes 3 and 4, so 3 becomes 1 and 1 becomes
// 3; the out-of-range values 9 and 0 give the first side of their orientation. Combinations move
// in the same way between 2 and 4 and between 3 and 5, and 1 stays.
TEST_F(LayoutRules, BindingSideAndCombination) {
  struct Row {
    BYTE orientation, side, expectedSide, combination, expectedCombination;
  } rows[] = {{1, 3, 1, 2, 4}, {1, 4, 2, 5, 5}, {1, 9, 1, 3, 5}, {2, 1, 3, 4, 2}, {2, 4, 4, 5, 3}, {2, 0, 3, 1, 1}};
  for (const Row& r : rows) {
    Set(r.orientation, 0, 0, 1, 0);
    Pdm_Set(dm_.data(), kBindingSide, r.side);
    Pdm_Set(dm_.data(), kCombination, r.combination);
    Lay_NormaliseBindingSide(dm_.data());
    Lay_NormaliseCombination(*model_, dm_.data());
    EXPECT_EQ(r.expectedSide, Pdm_Get(dm_.data(), kBindingSide));
    EXPECT_EQ(r.expectedCombination, Pdm_Get(dm_.data(), kCombination));
  }
}

TEST_F(LayoutRules, AutomaticDuplexEdge) {
  // A4's record turns no feed (automatic edge 15 on portrait); A3's does (17).
  struct Row {
    WORD paper;
    SHORT dmOrientation, dmDuplex;
    BYTE nupOp, rotate, expected;
  } rows[] = {
      {8, 1, 2, 0, 0, 15}, {9, 1, 2, 0, 0, 14}, {9, 1, 3, 0, 0, 17}, {9, 2, 3, 0, 0, 15},
      {9, 1, 2, 1, 0, 14},  {9, 1, 2, 0, 1, 14}, {9, 1, 4, 0, 0, 14}, {9, 1, 2, 6, 0, 14},
  };
  for (const Row& r : rows) {
    Set(static_cast<BYTE>(r.dmOrientation), r.nupOp, r.rotate, 1, 0);
    Pdm_Set(dm_.data(), kPaperCode, r.paper);
    // The edge starts as automatic in each row, so the expected number can come only from the
    // request, which also has to raise the sides from 1 to 2.
    Pdm_Set(dm_.data(), kBindingEdge, kBindingAuto);
    Lay_RequestDuplexAuto(*model_, dm_.data(), r.dmOrientation, r.dmDuplex);
    EXPECT_EQ(2, Pdm_Get(dm_.data(), kDoubleSides));
    EXPECT_EQ(r.expected, Pdm_Get(dm_.data(), kBindingEdge))
        << r.paper << " o" << r.dmOrientation << " d" << r.dmDuplex << " n" << int(r.nupOp) << " r" << int(r.rotate);
  }
}

// Two-sided records tell the public values 2 and 3 apart by the edge: 15 gives 2 and 17 gives 3,
// or 0 and 6 with "4Bind". Sides 3 gives 2 whatever the edge.
TEST_F(LayoutRules, PublicDuplex) {
  struct Row {
    DWORD fourBind, driverBooklet;
    BYTE sides, edge, adhesive;
    SHORT expected;
  } rows[] = {
      {0, 0, 1, 14, 0, 1}, {0, 0, 2, 15, 0, 2}, {0, 0, 2, 17, 0, 3}, {0, 0, 3, 17, 0, 2}, {0, 1, 3, 14, 0, 2},
      {0, 0, 4, 14, 1, 2}, {0, 0, 5, 14, 0, 7},  // an unknown sides value leaves the public value
      {1, 0, 2, 0, 0, 2},  {1, 0, 2, 6, 0, 3},  {1, 0, 1, 0, 0, 1}, {1, 0, 3, 6, 0, 2},
  };
  for (const Row& r : rows) {
    model_->BindingEdge = r.fourBind;
    model_->BookletPrint = r.driverBooklet;
    Set(1, 0, 0, r.sides, r.adhesive);
    Pdm_Set(dm_.data(), kBindingEdge, r.edge);
    // The 7 passed as the current public value is none of the duplex values 1 to 3, so getting it
    // back proves that the function kept its argument.
    EXPECT_EQ(r.expected, Lay_PublicDuplex(*model_, dm_.data(), 7)) << r.fourBind << " s" << int(r.sides) << " e" << int(r.edge);
  }
}

// Source 1 turns edge 17 into 15 and source 2 turns 15 or 16 into 17. Nup_op 1 reverses the choice
// for source 1, so 15 becomes 17, while edge 14 is left as it is.
TEST_F(LayoutRules, BookletKeepsItsBinding) {
  struct Row {
    LONG source;
    BYTE nupOp, edge, expected;
  } rows[] = {{1, 0, 17, 15}, {2, 0, 15, 17}, {2, 0, 16, 17}, {1, 1, 15, 17}, {1, 7, 17, 17}, {1, 0, 14, 14}};
  for (const Row& r : rows) {
    Set(1, r.nupOp, 0, 3, 0);
    Pdm_Set(dm_.data(), kBindingEdge, r.edge);
    Lay_KeepBookletBinding(*model_, dm_.data(), r.source);
    EXPECT_EQ(r.expected, Pdm_Get(dm_.data(), kBindingEdge)) << r.source << " " << int(r.nupOp) << " " << int(r.edge);
  }
}

}  // namespace
