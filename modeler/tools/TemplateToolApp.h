#pragma once

#include "PlainSysApp.h"
#include "ZelSysApp.h"

#include <cstdio>
#include <random>

// The host the template-writing tools need to make objects: identifiers and
// the console.
class TemplateToolApp : public PlainSysApp
{
public:
    TemplateToolApp() : m_engine(std::random_device{}()) { Register(); }
    ZelGuid NewGuid() override
    {
        ZelGuid guid{};
        for (uint32_t& uiWord : guid.m_auiData)
            uiWord = static_cast<uint32_t>(m_engine());
        return guid;
    }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
    bool IsBatchMode() override { return true; }

private:
    std::mt19937 m_engine;
};
