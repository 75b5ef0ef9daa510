#pragma once
// The screen's register of every surface created on it.
#include <cstdint>

class NDX_Surface;

struct SurfaceNode {
    SurfaceNode* Prev;
    SurfaceNode* Next;
    NDX_Surface* Surface;  // not owned
};

class NDX_SurfaceList {
public:
    NDX_SurfaceList() = default;
    virtual ~NDX_SurfaceList();

    void Add(NDX_Surface* surface);
    // Takes out every node that holds the surface.
    void Remove(NDX_Surface* surface);
    // Detaches every listed surface from its screen, releases its DirectDraw surface, then
    // clears the list.
    void ReleaseAll();
    // Frees the nodes; the surfaces are not touched.
    void Clear();

    SurfaceNode* First = nullptr;
    SurfaceNode* Last = nullptr;
    int32_t Count = 0;
};
