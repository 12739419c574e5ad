/*
 * Hands out a new CVQSimpleRecIDGen under shared ownership.
 */
#include "core/CVQSimpleRecIDGen.h"

std::shared_ptr<CVQSimpleRecIDGen> CVQSimpleRecIDGen::Create()
{
    return std::make_shared<CVQSimpleRecIDGen>();
}
