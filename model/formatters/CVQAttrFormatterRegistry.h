#pragma once
// The process-wide table of display formatters by attribute key (case-sensitive).
// Filled at start-up on the GUI thread, read afterwards from any thread without a lock.

#include "model/formatters/CVQISAttrFormatterI.h"

#include <memory>
#include <string>
#include <unordered_map>

class CVQAttrFormatterRegistry {
public:
    CVQAttrFormatterRegistry() = default;
    CVQAttrFormatterRegistry(const CVQAttrFormatterRegistry&) = delete;
    CVQAttrFormatterRegistry& operator=(const CVQAttrFormatterRegistry&) = delete;

    // The first registration for a key wins: a later one changes nothing and answers false.
    bool Register(const std::wstring& key, std::shared_ptr<CVQISAttrFormatterI> formatter);
    bool Find(const std::wstring& key, std::shared_ptr<CVQISAttrFormatterI>& out) const;

private:
    std::unordered_map<std::wstring, std::shared_ptr<CVQISAttrFormatterI>> m_formatters;
};

// Created on first use; "Dead Reference Detected" after its destruction at exit.
CVQAttrFormatterRegistry& GetAttrFormatterRegistry();
