#pragma once

// Run-time trees and templates for the shader job and shader phase tests:
// render states whose shader names are known, and templates that name
// themselves so a generated source tells which template it came from.

#include "convert/TreeData70.h"

#include <string>

namespace ShaderJobTrees
{

// Per-pixel lighting, specular mode 1, only branches, no wind or fading:
// vertex shader s14021_w_forward, pixel shader s21_forward in the main pass.
Verdaxion::SRenderState LitBranchState(Verdaxion::STreeData70& sTree, const char* pName);
// Every shader field off: s0_w_forward and s0_forward.
Verdaxion::SRenderState PlainState(Verdaxion::STreeData70& sTree, const char* pName);
// Appends the state to the tree's main list and its depth-prepass and
// shadow-cast copies (render pass 1 and 2) to the other two lists.
void AddRenderState(Verdaxion::STreeData70& sTree, const Verdaxion::SRenderState& sState);
// Billboard states of the three passes: billboard_forward, billboard_zpass,
// billboard_shadow for both stages.
void SetBillboardStates(Verdaxion::STreeData70& sTree);
// Both passes made, billboards, one plain and one lit state: the tree most
// tests start from.
void FillTree(Verdaxion::STreeData70& sTree);

// Writes every template file into the folder, each holding the one line
// "// " and its own file name. False when a file cannot be written.
bool WriteNamingTemplates(const std::string& strFolder);
// The first line of a text file, without its line feed; empty when missing.
std::string FirstLine(const std::string& strPath);

} // namespace ShaderJobTrees
