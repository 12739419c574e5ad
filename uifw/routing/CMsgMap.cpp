/*
 * Stores every registration in one vector and searches it from the front. A single id is kept as a
 * range with equal ends, and a handler without arguments is wrapped to accept the id, so one
 * lookup serves both forms. Because the first match wins, a handler for one id must be added
 * before a range that covers it.
 */
#include "uifw/routing/CMsgMap.h"

#include <utility>

void CMsgMap::AddCommand(UINT id, CommandFn fn)
{
    AddNotify(id, CN_COMMAND, std::move(fn));
}

void CMsgMap::AddCommandRange(UINT firstId, UINT lastId, CommandRangeFn fn)
{
    m_entries.push_back(SEntry{SEntry::Kind::Command, CN_COMMAND, firstId, lastId, std::move(fn), {}, {}});
}

void CMsgMap::AddUpdate(UINT id, UpdateFn fn)
{
    AddUpdateRange(id, id, std::move(fn));
}

void CMsgMap::AddUpdateRange(UINT firstId, UINT lastId, UpdateFn fn)
{
    m_entries.push_back(SEntry{SEntry::Kind::Update, CN_UPDATE_COMMAND_UI, firstId, lastId, {}, std::move(fn), {}});
}

void CMsgMap::AddNotify(UINT id, int code, CommandFn fn)
{
    CommandRangeFn call = [f = std::move(fn)](UINT) { f(); };
    m_entries.push_back(SEntry{SEntry::Kind::Command, code, id, id, std::move(call), {}, {}});
}

void CMsgMap::AddMessage(UINT message, MessageFn fn)
{
    m_entries.push_back(SEntry{SEntry::Kind::Message, 0, message, message, {}, {}, std::move(fn)});
}

// The result points into the vector, so adding an entry may invalidate it.
const CMsgMap::SEntry* CMsgMap::FindCommand(UINT id, int code) const
{
    const SEntry::Kind kind = code == CN_UPDATE_COMMAND_UI ? SEntry::Kind::Update : SEntry::Kind::Command;
    for (const SEntry& e : m_entries) {
        if (e.kind == kind && e.code == code && id >= e.firstId && id <= e.lastId)
            return &e;
    }
    return nullptr;
}

const CMsgMap::SEntry* CMsgMap::FindMessage(UINT message) const
{
    for (const SEntry& e : m_entries) {
        if (e.kind == SEntry::Kind::Message && e.firstId == message)
            return &e;
    }
    return nullptr;
}
