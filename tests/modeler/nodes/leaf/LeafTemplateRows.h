#pragma once

// The leaf template as the property reference lists it, one row per
// template index: name, type, default, variance, minimum, maximum, seed,
// options, kind, the four flag bytes in hex and the spare fields that differ
// from their defaults. Read by the template test; kept in this form so that
// it is checked against the table the class builds from, not copied from it.

inline const char* const kLeafTemplateRows = R"rows(
| 0 | "Leaves:Size" | real | 4 | 0.5 | 0 | +FLT_MAX | Skin |  | curve | B2 00 00 11 |
| 1 | "Leaves:Flip" | boolean | true | - | 0 | +FLT_MAX | Skin |  |  | B0 00 00 11 |
| 2 | "Cards:Aspect ratio" | real | 1 | 0.1 | 0 | +FLT_MAX | Skin |  | curve | B2 00 00 11 |
| 3 | "Cards:X pivot offset" | real | 0 | 0.05 | -0.5 | 0.5 | Skin |  | curve | B2 00 00 11 |
| 4 | "Cards:Y pivot offset" | real | 0.15 | 0.05 | -0.5 | 0.5 | Skin |  | curve | B2 00 00 11 |
| 5 | "Cards:Jitter" | real | 0.4 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 6 | "Cards:Leaf card offset A" | real | 0 | 1 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 7 | "Cards:Leaf card offset B" | real | 0 | 1 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 8 | "Cards:Leaf card offset C" | real | 0 | 1 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 9 | "Cards:Leaf card offset D" | real | 0 | 1 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 10 | "Meshes:Alignment" | real | 1 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 11 | "Meshes:Hang" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 12 | "Meshes:Up rotation" | real | 0 | 0 | -FLT_MAX | +FLT_MAX | Skin |  | curve | B2 00 00 01 |
| 13 | "Meshes:Out rotation" | real | 0 | 0 | -FLT_MAX | +FLT_MAX | Skin |  | curve | B2 00 00 01 |
| 14 | "Meshes:Right rotation" | real | 0 | 0 | -FLT_MAX | +FLT_MAX | Skin |  | curve | B2 00 00 01 |
| 15 | "Placement:Max distance" | real | 4 | 0 | -FLT_MAX | +FLT_MAX | Placement |  | curve | F3 00 04 01, aux int B = 9 |
| 16 | "Placement:Min distance" | real | 0.5 | 0 | -FLT_MAX | +FLT_MAX | Placement |  | curve | F3 00 04 11, aux int B = 1 |
| 17 | "Placement:Exponent" | real | 1 | 0 | -FLT_MAX | +FLT_MAX | Placement |  | curve | F2 00 00 11 |
| 18 | "Placement:Distance" | real | 0.5 | 0.5 | 0 | 1 | Placement |  | curve | F2 00 00 11 |
| 19 | "Placement:Angle" | real | 0.35 | 0 | -FLT_MAX | +FLT_MAX | Placement |  | curve | F2 00 00 11, aux int A = 8 |
| 20 | "Leaves:Type" | integer | 0 | - | 0 | 1 | Placement |  | group | A0 1F 00 01 |
| 21 | "Lighting:Local smoothing" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 22 | "Lighting:Global reference" | real | 1 | 0 | 0 | +FLT_MAX | Skin |  | curve | 92 00 00 11, aux int A = 3 |
| 23 | "Lighting:Global smoothing" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 24 | "Lighting:Card smoothing" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 11 |
| 25 | "Ambient Occlusion:Dimming" | real | 0 | 0 | 0 | 1 | Skin |  | curve | B3 00 00 11, aux float = 1.0, aux int A = 4, aux int B = 1 |
| 26 | "Ambient Occlusion:Offset" | real | 0.5 | - | -FLT_MAX | +FLT_MAX | - |  |  | 30 00 08 11 |
| 27 | "Ambient Occlusion:Contrast" | real | 1 | - | 0 | +FLT_MAX | - |  |  | 30 00 08 11 |
| 28 | "Ambient Occlusion:Min" | real | 0.3 | - | 0 | 1 | - |  |  | 30 00 08 11 |
| 29 | "Ambient Occlusion:Max" | real | 1 | - | 0 | 1 | - |  |  | 30 00 08 11 |
| 30 | "Level of Detail:Keep override" | boolean | false | - | 0 | 1 | - |  |  | A0 00 00 11 |
| 31 | "Level of Detail:Size scale" | real | 2 | 0.1 | 0 | +FLT_MAX | - |  | curve | B2 00 00 01 |
| 32 | "Level of Detail:Keep" | real | 0.25 | 0.1 | 0 | +FLT_MAX | Level of detail |  | curve | BB 00 00 01, aux int B = 4 |
| 33 | "Level of Detail:Position influence" | real | 1 | 0 | 0 | 1 | - |  | curve | C2 00 24 11, aux float = 1.0, aux int A = 4 |
| 34 | "Level of Detail:Size influence" | real | 0 | 0 | 0 | 1 | - |  |  | A0 00 00 11 |
| 35 | "Level of Detail:Fuzziness" | real | 0.5 | 0 | 0 | 1 | Level of detail |  | curve | 90 00 10 11 |
| 36 | "Lighting:Range" | real | 0 | 0 | 0 | 1 | - |  | curve | 81 00 00 11 |
| 37 | "Placement:Spread scalar" | real | 1 | 0 | 0 | +FLT_MAX | Skin |  | curve | B2 00 00 11 |
| 38 | "Placement:Cull scalar" | real | 1 | 0 | 0 | +FLT_MAX | Skin |  | curve | B2 00 00 11 |
| 39 | "Placement:Edit leaf collision..." | boolean | false | - | 0 | 1 | - |  |  | 20 00 00 01 |
| 40 | "Placement:Ignore spread" | boolean | false | - | 0 | 1 | - |  |  | 60 00 00 11 |
| 41 | "Wind:Scalar" | real | 1 | - | -10 | 10 | Skin |  | curve | B3 00 00 01, aux int B = 5 |
| 42 | "Wind:Group" | integer | 0 | 0 | 0 | 1 | - | "1", "2" |  | E0 00 01 11 |
| 43 | "Level of Detail:Mesh index" | real | 1 | 0 | 0 | 1 | - |  | curve | EB 00 04 01, aux int B = 4 |
| 44 | "Wind:Edit global wind" | boolean | false | - | 0 | 1 | - |  |  | E0 00 00 19 |
| 45 | "Placement:Weld" | boolean | false | - | 0 | 1 | - |  |  | E0 80 00 01 |
| 46 | "Placement:Surface adhesion" | real | 1 | 0 | 0 | 1 | Placement |  | curve | F2 00 00 11, aux int B = 9 |
| 47 | "Meshes:Face camera" | boolean | false | - | 0 | +FLT_MAX | Skin |  |  | B0 00 00 00 |
| 48 | "Meshes:Jitter" | real | 0 | 0 | -FLT_MAX | +FLT_MAX | Skin |  | curve | B3 00 00 01, aux int B = 1 |
| 49 | "Meshes:Orientation" | integer | 0 | 0 | 0 | 1 | - | "Default", "Sky sensitive", "Camera facing" |  | E0 80 00 01 |
| 50 | "Meshes:Sensitivity:Parent" | real | 0.8 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 51 | "Meshes:Sensitivity:Sky" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 52 | "Meshes:Sensitivity:Angle" | real | 0.8 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 53 | "Meshes:Sensitivity:Parent amount" | real | 0.8 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 54 | "Leaves:Use actual size" | boolean | false | - | 0 | 1 | Skin |  |  | B0 80 01 11 |
| 55 | "Growth:Speed scale" | real | 1 | 0 | 0 | +FLT_MAX | Placement |  | curve | F3 00 40 01 |
| 56 | "Growth:Start Scalars:Rotation" | real | 1 | 0 | 0 | +FLT_MAX | Placement |  | curve | F3 00 40 01 |
| 57 | "Growth:Start Scalars:Orientation" | real | 1 | 0 | 0 | +FLT_MAX | Placement |  | curve | F3 00 40 01 |
| 58 | "Growth:Timing:Orientation time" | real | 2 | 0 | 0 | +FLT_MAX | Placement |  | curve | F2 00 40 01 |
| 59 | "Growth:Timing:Start %" | real | 1 | 0 | 0 | 1 | Placement |  | curve | F2 00 40 01 |
| 60 | "Growth:Timing:Sync with" | integer | 0 (stored as a real) | 0 | 0 | 1 | Placement | "Parent", "Siblings", "Parent's start and end", "In place" |  | E0 00 40 01 |
| 61 | "Growth:Timing:Offset" | real | 0 | 0 | -FLT_MAX | +FLT_MAX | Placement |  | curve | F2 00 40 01 |
| 62 | "Growth:Start Scalars:Size" | real | 0 | 0 | 0 | 1 | Placement |  | curve | F2 00 40 01 |
| 63 | "Season:Start distance" | real | 30 | 0.05 | 0 | +FLT_MAX | Skin |  | curve | B2 00 00 01 |
| 64 | "Season:Anatomical sensitivity" | real | 0.8 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 65 | "Season:Change duration" | real | 0.2 | 0.05 | 0 | 1 | Skin |  | curve | B3 00 00 01 |
| 66 | "Season:Life duration" | real | 0.2 | 0.05 | 0 | 2 | Skin |  | curve | B2 00 00 01 |
| 67 | "Season:Visibility" | real | 0 | 0.05 | -1 | 1 | Skin |  | curve | B3 00 00 01, aux int B = 1 |
| 68 | "Season:Visibility style" | integer | 0 | 0 | 0 | 1 | - | "Pop", "Scale", "Scale in, pop out", "pop in, scale out" |  | E0 80 00 01 |
| 69 | "Lighting:Global style" | integer | 0 | 0 | 0 | 1 | - | "Parent curve reference", "Anatomical anchor" |  | E0 80 01 01 |
| 70 | "Lighting:Global anchor" | real | 0.5 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 71 | "Lighting:Per vertex smoothing" | boolean | false | - | 0 | 1 | - |  |  | A0 00 00 01 |
| 72 | "Level of Detail:Collapse:Point %" | real | 0.65 | 0 | 0 | 2 | - |  | curve | B2 00 00 01 |
| 73 | "Level of Detail:Collapse:Line %" | real | 0.75 | 0 | 0 | 1 | - |  | curve | B2 00 00 01 |
| 74 | "Level of Detail:Grow:Point %" | real | 0.8 | 0 | 0 | 2 | - |  | curve | B2 00 00 01 |
| 75 | "Level of Detail:Grow:Size Scale:X" | real | 1 | 0 | 0 | 2 | - |  | curve | B2 00 00 01 |
| 76 | "Level of Detail:Grow:Size Scale:Y" | real | 1 | 0 | 0 | 2 | - |  | curve | B2 00 00 01 |
| 77 | "Level of Detail:Grow:Size Scale:Z" | real | 1 | 0 | 0 | 2 | - |  | curve | B2 00 00 01 |
| 78 | "Lighting:Puffiness" | real | 0 | 0 | 0 | 1 | Skin |  | curve | B2 00 00 01 |
| 79 | "Lightmap:Scale" | real | 1 | 0 | 0 | +FLT_MAX | Skin |  | curve | F2 00 00 01 |
| 80 | "Placement:Unify orientation" | boolean | false | - | 0 | 1 | - |  |  | E0 80 00 01 |
| 81 | "Leaves:Ignore size scalar" | boolean | false | - | 0 | 1 | Skin |  |  | B0 80 01 01 |
)rows";

// Display position: template index.
inline const char* const kLeafDisplayOrder =
    "0:45, 1:80, 2:46, 3:18, 4:15, 5:16, 6:17, 7:19, 8:37, 9:38, 10:40, 11:39, 12:0, 13:54, 14:81, 15:1, 16:20, 17:49, 18:50, 19:53, 20:52, 21:51, 22:47, 23:10, 24:11, 25:12, 26:13, 27:14, 28:48, 29:2, 30:5, 31:3, 32:4, 33:6, 34:7, 35:8, 36:9, 37:69, 38:71, 39:22, 40:70, 41:23, 42:21, 43:24, 44:78, 45:36, 46:25, 47:26, 48:27, 49:28, 50:29, 51:41, 52:42, 53:44, 54:30, 55:31, 56:32, 57:33, 58:34, 59:35, 60:43, 61:72, 62:73, 63:74, 64:75, 65:76, 66:77, 67:55, 68:62, 69:57, 70:56, 71:60, 72:59, 73:61, 74:58, 75:63, 76:64, 77:65, 78:66, 79:67, 80:68, 81:79";
