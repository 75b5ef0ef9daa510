/*
 * Keeps a per-thread count of CoInitialize calls that never drops below zero.
 */
#include "platform/win32/com.h"

namespace {
thread_local int g_com_users = 0;
}

HRESULT CoInitialize(void*) {
    ++g_com_users;
    return S_OK;
}

void CoUninitialize() {
    if (g_com_users > 0) --g_com_users;
}
