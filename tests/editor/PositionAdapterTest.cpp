// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PositionAdapter.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// CR LF text "AB\r\nC\r\n\r\nD": A0 B1 CR2 LF3 C4 CR5 LF6 CR7 LF8 D9, length 10.
// Document text "AB\nC\n\nD":   A0 B1 \n2 C3 \n4 \n5 D6, length 7.
class PositionAdapterTest : public ::testing::Test {
protected:
    PositionAdapterTest() { Doc.setPlainText(QStringLiteral("AB\nC\n\nD")); }
    QTextDocument Doc;
};

TEST_F(PositionAdapterTest, CrLfPositionsMapToTheDocument) {
    // Indexed by CR LF position. A position between CR and LF has no place of its own in the
    // document and falls back to the front of the break: 2 and 3 both give 2.
    const int expected[] = {0, 1, 2, 2, 3, 4, 4, 5, 5, 6, 7};
    for (int crlf = 0; crlf <= 10; ++crlf)
        EXPECT_EQ(ToDocPosition(Doc, crlf), expected[crlf]) << "CR LF position " << crlf;
}

TEST_F(PositionAdapterTest, DocumentPositionsMapBackToCrLf) {
    // Each break passed adds one: document position 6 lies behind three breaks and gives 9. The
    // values 3, 6 and 8, between a CR and its LF, do not occur.
    const int expected[] = {0, 1, 2, 4, 5, 7, 9, 10};
    for (int doc = 0; doc <= 7; ++doc) {
        EXPECT_EQ(ToCrLfPosition(Doc, doc), expected[doc]) << "document position " << doc;
        // Only this direction is exact; CR LF position 3 would come back as 2.
        EXPECT_EQ(ToDocPosition(Doc, expected[doc]), doc) << "round trip " << doc;
    }
}

TEST_F(PositionAdapterTest, PositionsOutsideTheTextAreClamped) {
    EXPECT_EQ(CrLfLength(Doc), 10);
    EXPECT_EQ(ToDocPosition(Doc, -3), 0);
    EXPECT_EQ(ToDocPosition(Doc, 99), 7);
    EXPECT_EQ(ToCrLfPosition(Doc, -1), 0);
    EXPECT_EQ(ToCrLfPosition(Doc, 99), 10);
}

TEST(PositionAdapter, EmptyDocumentAndTrailingBreak) {
    QTextDocument empty;
    EXPECT_EQ(CrLfLength(empty), 0);
    EXPECT_EQ(ToDocPosition(empty, 0), 0);
    EXPECT_EQ(ToCrLfPosition(empty, 0), 0);

    QTextDocument trailing;
    trailing.setPlainText(QStringLiteral("NOP\n"));
    // Three letters and a break of two; the empty line behind the break adds nothing.
    EXPECT_EQ(CrLfLength(trailing), 5);
    EXPECT_EQ(ToDocPosition(trailing, 5), 4);
    EXPECT_EQ(ToCrLfPosition(trailing, 4), 5);
}

} // namespace
} // namespace pelmora
