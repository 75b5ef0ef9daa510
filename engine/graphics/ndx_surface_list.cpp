/*
 * Keeps a doubly linked list that owns its nodes but not the surfaces they point to. Surfaces are
 * added at the tail and take themselves out when destroyed, while the screen empties the whole
 * list when it drops a display.
 */
#include "engine/graphics/ndx_surface_list.h"

#include "engine/graphics/ndx_surface.h"

NDX_SurfaceList::~NDX_SurfaceList() { Clear(); }

void NDX_SurfaceList::Add(NDX_Surface* surface) {
    // Duplicates are not checked for, so a surface added twice has two nodes.
    auto* node = new SurfaceNode{nullptr, nullptr, surface};
    if (Count == 0) {
        First = Last = node;
    } else {
        node->Prev = Last;
        Last->Next = node;
        Last = node;
    }
    ++Count;
}

void NDX_SurfaceList::Remove(NDX_Surface* surface) {
    SurfaceNode* node = First;
    while (node) {
        // Read before the node can be deleted, as the walk goes on after a match.
        SurfaceNode* next = node->Next;
        if (node->Surface == surface) {
            if (node == Last) Last = node->Prev;
            if (node == First) First = node->Next;
            if (node->Prev) node->Prev->Next = node->Next;
            if (node->Next) node->Next->Prev = node->Prev;
            delete node;
            --Count;
        }
        node = next;
    }
}

void NDX_SurfaceList::ReleaseAll() {
    for (SurfaceNode* node = First; node; node = node->Next) {
        // Detached first, so destroying the surface later does not come back to this list.
        node->Surface->Screen = nullptr;
        // Release leaves the list alone, so the walk stays valid. A surface listed twice has
        // nothing left to release the second time.
        node->Surface->Release();
    }
    Clear();
}

void NDX_SurfaceList::Clear() {
    SurfaceNode* node = First;
    while (node) {
        SurfaceNode* next = node->Next;
        delete node;
        node = next;
    }
    First = Last = nullptr;
    Count = 0;
}
