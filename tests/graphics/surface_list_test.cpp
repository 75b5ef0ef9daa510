/*
 * Checks that the surface list stays a sound doubly linked list through adding, removing and
 * clearing. The surfaces are never created on a display, since the list stores only their
 * addresses. Walks from both ends are compared, because a broken Prev link would not show in a
 * forward walk.
 */
#include <gtest/gtest.h>

#include "engine/graphics/ndx_surface.h"
#include "engine/graphics/ndx_surface_list.h"

namespace {

std::vector<NDX_Surface*> Forward(const NDX_SurfaceList& list) {
    std::vector<NDX_Surface*> out;
    for (SurfaceNode* n = list.First; n; n = n->Next) out.push_back(n->Surface);
    return out;
}

// Follows Prev from Last but inserts at the front, so an intact list gives the same order as
// Forward.
std::vector<NDX_Surface*> Backward(const NDX_SurfaceList& list) {
    std::vector<NDX_Surface*> out;
    for (SurfaceNode* n = list.Last; n; n = n->Prev) out.insert(out.begin(), n->Surface);
    return out;
}

}  // namespace

TEST(SurfaceList, RemoveTakesEveryNodeOfTheSurfaceAndKeepsLinksWhole) {
    NDX_Surface a, b, c;
    NDX_SurfaceList list;
    // The surface a stands first, in the middle and last, so one Remove has to mend both ends and
    // an inner link.
    for (NDX_Surface* s : {&a, &b, &a, &c, &a}) list.Add(s);
    EXPECT_EQ(list.Count, 5);
    list.Remove(&a);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(Forward(list), (std::vector<NDX_Surface*>{&b, &c}));
    EXPECT_EQ(Backward(list), Forward(list));
    EXPECT_EQ(list.First->Prev, nullptr);
    EXPECT_EQ(list.Last->Next, nullptr);

    NDX_Surface unlisted;
    list.Remove(&unlisted);
    EXPECT_EQ(list.Count, 2);
    list.Remove(&b);
    list.Remove(&c);
    EXPECT_EQ(list.First, nullptr);
    EXPECT_EQ(list.Last, nullptr);
    EXPECT_EQ(list.Count, 0);
}

TEST(SurfaceList, ClearThenAddStartsAfresh) {
    NDX_Surface a, b;
    NDX_SurfaceList list;
    list.Add(&a);
    list.Add(&b);
    list.Clear();
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.First, nullptr);
    list.Add(&b);
    EXPECT_EQ(list.First, list.Last);
    EXPECT_EQ(list.First->Surface, &b);
    EXPECT_EQ(list.First->Prev, nullptr);
    EXPECT_EQ(list.First->Next, nullptr);
}
