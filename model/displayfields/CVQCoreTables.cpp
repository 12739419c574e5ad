/*
 * Puts a fresh, empty field storage into the tables and hands out their one shared instance.
 */
#include "model/displayfields/CVQCoreTables.h"

#include "core/errors/VQSingleton.h"

void CVQCoreTables::CreateMembers()
{
    m_dispInfo = std::make_shared<CVQISPropDispInfoStorage>();
    m_version = kVersion;
}

CVQCoreTables& GetCoreTables() { return CVQSingletonHolder<CVQCoreTables>::Instance(); }
