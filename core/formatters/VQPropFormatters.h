#pragma once
// The value formatters, for code that uses several of them.

#include "core/formatters/CPropFormatterBoolImpl.h"
#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/formatters/CPropFormatterI.h"
#include "core/formatters/CPropFormatterImgResolutionImpl.h"
#include "core/formatters/CPropFormatterMP3LenImpl.h"
