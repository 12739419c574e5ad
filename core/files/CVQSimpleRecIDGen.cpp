/*
 * Each call makes a separate shared counter, so ids repeat between generators.
 */
#include "core/files/CVQSimpleRecIDGen.h"

std::shared_ptr<CVQSimpleRecIDGen> CVQSimpleRecIDGen::Create()
{
    return std::make_shared<CVQSimpleRecIDGen>();
}
