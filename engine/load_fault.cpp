/*
 * Keeps one message per thread, empty until a load sets it.
 */
#include "engine/load_fault.h"

#include <utility>

namespace {
thread_local std::string last_fault;
}

const std::string& LastLoadFault() { return last_fault; }

void SetLoadFault(std::string fault) { last_fault = std::move(fault); }
