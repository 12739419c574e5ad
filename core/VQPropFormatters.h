#pragma once
// The value formatters, for code that uses several of them.

#include "core/CPropFormatterBoolImpl.h"
#include "core/CPropFormatterFileSizeImpl.h"
#include "core/CPropFormatterI.h"
#include "core/CPropFormatterImgResolutionImpl.h"
#include "core/CPropFormatterMP3LenImpl.h"
