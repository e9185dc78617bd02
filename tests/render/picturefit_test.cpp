/*
 * Checks how a picture is scaled into a box with its proportions kept, and where the result is
 * then placed in that box.
 */
#include "render/picturefit.h"

#include <gtest/gtest.h>

using namespace render;

TEST(PictureFit, KeepsProportionsEnlargingOrReducing)
{
    struct Case
    {
        int mw, mh, w, h;
        QSize expected;
    };
    for (const Case& c : {
             Case{300, 200, 100, 80, {100, 66}}, // B = 3
             Case{300, 200, 100, 50, {75, 50}},  // B 3, then 4
             Case{100, 400, 100, 50, {12, 50}},  // B 1, then 8
             Case{40, 30, 160, 120, {160, 120}}, // enlarged
             // B = 9.0531: 1023 / B is 112.99997, which rounds to 113 at four decimals.
             Case{1152, 1023, 276, 113, {127, 112}},
         }) {
        // B is the divisor for both sides. For 300 x 200 in 100 x 50, 300 / 100 = 3 would leave 66
        // rows, too many, so B becomes 200 / 50 = 4.
        const std::optional<QSize> s = fitPicture(c.mw, c.mh, c.w, c.h);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(*s, c.expected) << c.mw << "x" << c.mh << " in " << c.w << "x" << c.h;
    }
}

TEST(PictureFit, NothingFitsABoxOrPictureWithoutSize)
{
    EXPECT_FALSE(fitPicture(300, 200, 0, 80));
    EXPECT_FALSE(fitPicture(300, 200, 100, -1));
    EXPECT_FALSE(fitPicture(0, 200, 100, 80));
}

TEST(PictureFit, PlacedByTheFieldsAlignment)
{
    // Alignment 1 puts half the spare room first, 14 / 2 = 7; alignment 2 puts all of it, 10 + 88
    // = 98.
    EXPECT_EQ(placeFitted(10, 20, 100, 80, {100, 66}, 0, 1), QRect(10, 27, 100, 66));
    EXPECT_EQ(placeFitted(10, 20, 100, 50, {12, 50}, 1, 0), QRect(54, 20, 12, 50));
    EXPECT_EQ(placeFitted(10, 20, 100, 50, {12, 50}, 2, 2), QRect(98, 20, 12, 50));
}
