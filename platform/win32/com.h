#pragma once
// The COM shape of the DirectX stand-ins: interfaces with QueryInterface and reference-counted
// Release, so engine code keeps its original form.
#include <cstdint>

#include "platform/win32/types.h"

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Implements AddRef/Release for one concrete interface class; the object deletes itself when
// the last reference goes.
template <class Interface>
class RefCounted : public Interface {
public:
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    uint32_t refs_ = 1;
};

// COM initialisation is counted per thread but has nothing to set up here.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
