/*
 * Holds the expected spine properties as two plain text constants, one with a table row per
 * property and one with the option names of the choice properties. The quoted property name joins
 * the two. In a row, the first number is the display position, counting from 0 to 209, and the
 * second is the template index, which follows its own order: position 0 has index 71. Both raw
 * strings begin with a line break, so a reader splitting them into lines meets an empty line
 * first. Dashes mark columns that do not apply, and spacing is part of the data.
 */
#pragma once

// The spine template as the property reference lists it: one row per
// property in display order (position, template index, name, type, default,
// range, curves, seed, recompute, other flags), then the option labels. Read
// by the template test; kept in this form so that it is checked against
// the table the class builds from, not copied from it.

inline const char* const kSpineTemplateRows = R"rows(
| 0 | 71 | "Geometry Types:Frond" | Boolean | false | – | – | – | geometry | basic, refresh panel |
| 1 | 176 | "Geometry Types:Leaf style fronds" | Boolean | false | – | – | – | skeleton | basic, refresh panel, draw batches |
| 2 | 12 | "Geometry Types:Branch" | Boolean | true | – | – | – | skeleton | basic, refresh panel |
| 3 | 155 | "Geometry Types:Cap" | Boolean | true | – | – | – | skeleton | basic, refresh panel |
| 4 | 181 | "Hand Drawn:Toggle hand drawn" | Boolean | false | – | – | – | skeleton | basic, dependents, plain edit |
| 5 | 172 | "Hand Drawn:New:Control point style" | Integer | 0 ("Corner") | – | – | – | skeleton | – |
| 6 | 171 | "Hand Drawn:New:Curve fit" | Real | 0.75 | ≥ 0 | parent 1; no variance | – | – | – |
| 7 | 174 | "Hand Drawn:Resample:Control point style" | Integer | 0 ("Corner") | – | – | – | skeleton | refit hand drawn |
| 8 | 173 | "Hand Drawn:Resample:Curve fit scalar" | Real | 1 | ≥ 0 | parent 1; no variance | – | – | refit hand drawn |
| 9 | 132 | "Segments:Multiplier" | Real | 1 | 0 .. 2 | – | – | skeleton | basic |
| 10 | 95 | "Segments:Style" | Integer | 1 ("Length relative") | – | – | – | skeleton | dependents |
| 11 | 0 | "Segments:Accuracy" | Integer | 50 | 0 .. 100000 | – | – | skeleton | – |
| 12 | 1 | "Segments:Length" | Integer | 20 | 1 .. 100000 | parent 1, profile 1 distribution; no variance | – | skeleton | – |
| 13 | 150 | "Segments:Optimization" | Real | 0 | ≥ 0 | parent 1, profile 1; ± 0 | – | skeleton | – |
| 14 | 13 | "Segments:Radial" | Integer | 10 | 3 .. 100000 | parent 1, profile 1; no variance | – | geometry | – |
| 15 | 55 | "Segments:Cap" | Integer | 1 | 1 .. 100000 | parent 1; no variance | – | geometry | – |
| 16 | 67 | "Segments:Weld" | Integer | 2 | 1 .. 100000 | parent 1; no variance | – | skeleton | – |
| 17 | 72 | "Segments:Frond shape" | Integer | 1 | 1 .. 100000 | parent 1; no variance | – | geometry | – |
| 18 | 151 | "Segments:Frond optimization" | Real | 0 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 19 | 188 | "Spine:Length style" | Integer | 0 ("Absolute") | – | – | – | skeleton | refresh panel |
| 20 | 189 | "Spine:Length %" | Real | 0.5 | ≥ 0 | parent 1; ± 0, cascade 1 | Spine | skeleton | basic |
| 21 | 190 | "Spine:Limit length" | Boolean | false | – | – | – | skeleton | refresh panel |
| 22 | 2 | "Spine:Length" | Real | 20 | ≥ 0 | parent 1; ± 5, cascade 1 | Spine | skeleton | basic |
| 23 | 3 | "Spine:Start angle" | Real | 0 | -1 .. 1 | parent 1; ± 0 | Spine | skeleton | basic |
| 24 | 10 | "Spine:Alignment" | Real | 1 | 0 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 25 | 11 | "Spine:Roll" | Real | 0 | -1 .. 1 | parent 1, profile 1; ± 0 | Spine | skeleton | – |
| 26 | 209 | "Spine:Unify orientation" | Boolean | false | – | – | – | skeleton | basic, refresh panel |
| 27 | 180 | "Spine:Perturbance" | Boolean | true | – | – | – | skeleton | basic, refresh panel |
| 28 | 5 | "Spine:Disturbance seed" | Integer | 15000 | 0 .. 2147483648 | parent 1; ± 15000 | Spine | skeleton | – |
| 29 | 4 | "Spine:Disturbance" | Real | 0.1 | unbounded | parent 1, profile 3; ± 0.05 | Spine | skeleton | – |
| 30 | 133 | "Spine:Jink frequency" | Real | 0.05 | 0 .. 1 | parent 1, profile 9; ± 0 | Spine | skeleton | – |
| 31 | 134 | "Spine:Jink amount" | Real | 0.25 | ≥ 0 | parent 1, profile 9; ± 0.2 | Spine | skeleton | – |
| 32 | 6 | "Spine:Break chance" | Real | 0.2 | 0 .. 1 | parent 8; ± 0 | Spine | skeleton | – |
| 33 | 7 | "Spine:Broken" | Boolean | false | – | – | – | skeleton | – |
| 34 | 8 | "Spine:Break spot" | Real | 0.5 | 0 .. 1 | parent 1; ± 0.25 | Spine | skeleton | – |
| 35 | 9 | "Spine:Break seed" | Integer | 15000 | 0 .. 2147483648 | parent 1; ± 15000 | Spine | skeleton | – |
| 36 | 110 | "Bifurcation:Seed" | Integer | 15000 | 0 .. 2147483648 | parent 1; ± 15000 | Spine | skeleton | – |
| 37 | 111 | "Bifurcation:Chance" | Real | 0.2 | 0 .. 1 | parent 1; ± 0 | Spine | skeleton | basic |
| 38 | 112 | "Bifurcation:Bifurcated" | Boolean | false | – | – | – | skeleton | basic |
| 39 | 113 | "Bifurcation:Spot" | Real | 0.4 | 0 .. 1 | parent 1; ± 0.1 | Spine | skeleton | basic |
| 40 | 114 | "Bifurcation:Angle" | Real | 0.25 | 0 .. 1 | parent 1, profile 1; ± 0, variance to node | Spine | skeleton | basic |
| 41 | 120 | "Bifurcation:Left angle" | Real | 0 | unbounded | parent 1; ± 0 | Spine | skeleton | – |
| 42 | 122 | "Bifurcation:Right angle" | Real | 0 | unbounded | parent 1; ± 0 | Spine | skeleton | – |
| 43 | 115 | "Bifurcation:Distance" | Real | 0.8 | ≥ 0 | parent 1; ± 0 | Spine | skeleton | – |
| 44 | 118 | "Bifurcation:Radius scale" | Real | 0.85 | 0 .. 1 | parent 1; ± 0, variance to node | Spine | skeleton | – |
| 45 | 121 | "Bifurcation:Left radius scale" | Real | 1 | unbounded | parent 1; ± 0 | Spine | skeleton | – |
| 46 | 123 | "Bifurcation:Right radius scale" | Real | 1 | unbounded | parent 1; ± 0 | Spine | skeleton | – |
| 47 | 147 | "Bifurcation:Adjust frequency" | Boolean | false | – | – | – | skeleton | – |
| 48 | 87 | "Bifurcation:Adjust frond start" | Boolean | false | – | – | – | geometry | – |
| 49 | 116 | "Bifurcation:Web:Angle" | Real | 0.9 | 0.5 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 50 | 117 | "Bifurcation:Web:Thickness" | Real | 0.5 | 0 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 51 | 119 | "Bifurcation:Web:Spread" | Real | 0.5 | 0 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 52 | 127 | "Bifurcation:Break:Style" | Integer | 0 ("Random") | – | – | – | skeleton | – |
| 53 | 124 | "Bifurcation:Break:Left break spot" | Real | 0.1 | -1 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 54 | 125 | "Bifurcation:Break:Right break spot" | Real | 0.1 | -1 .. 1 | parent 1; ± 0 | Spine | skeleton | – |
| 55 | 126 | "Bifurcation:Break:Cap variance" | Real | 0.5 | 0 .. 1 | parent 1; ± 0.25 | Spine | skeleton | – |
| 56 | 75 | "Frond:Shape:Width" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | Frond | geometry | basic |
| 57 | 76 | "Frond:Shape:Height" | Real | 0.5 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | basic |
| 58 | 74 | "Frond:Shape:Contour" | Real | 1 | ≥ 0 | profile 9; no variance, no value | Frond | geometry | basic |
| 59 | 73 | "Frond:Shape:Contour style" | Integer | 1 ("Full width"), stored as Boolean true | – | – | – | geometry | – |
| 60 | 84 | "Frond:Mapping" | Integer | 0 ("Centered surface") | – | – | – | skeleton | – |
| 61 | 77 | "Frond:Flip" | Integer | 0 ("None") | – | – | – | geometry | – |
| 62 | 78 | "Frond:Shape:Lock aspect ratio" | Boolean | true | – | – | – | geometry | – |
| 63 | 80 | "Frond:Start" | Real | 0 | 0 .. 1 | parent 1; ± 0 | Frond | geometry | – |
| 64 | 81 | "Frond:End" | Real | 1 | 0 .. 1 | parent 1; ± 0 | Frond | geometry | – |
| 65 | 88 | "Frond:Roll" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 66 | 82 | "Frond:Count" | Integer | 1 | 1 .. 100000 | parent 1; ± 0 | – | geometry | – |
| 67 | 83 | "Frond:Spacing" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 68 | 85 | "Frond:Normals:Alignment" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 69 | 86 | "Frond:Normals:Spread" | Real | 0.5 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 70 | 204 | "Frond:Normals:Light seam reduction" | Real | 0 | 0 .. 1 | parent 1, profile 6; ± 0 | Frond | geometry | basic |
| 71 | 183 | "Frond:Normals:Two sided" | Boolean | false | – | – | – | geometry | refresh panel |
| 72 | 182 | "Frond:Normals:Invert" | Boolean | false | – | – | – | geometry | refresh panel |
| 73 | 158 | "Frond:Mesh:Normal bias" | Real | 1 | 0 .. 1 | parent 1; ± 0 | Frond | geometry | – |
| 74 | 159 | "Frond:Mesh:Offset direction" | Integer | 0 ("Frond") | – | – | Frond | geometry | – |
| 75 | 160 | "Frond:Mesh:Z scale" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 76 | 191 | "Branch:Radius style" | Integer | 1 ("Relative") | – | – | – | skeleton | – |
| 77 | 14 | "Branch:Radius" | Real | 0.75 | ≥ 0 | parent 1, profile 4; ± 0.05 | Branch | skeleton | basic |
| 78 | 152 | "Branch:Clamp radius" | Boolean | true | – | – | – | skeleton | refresh panel |
| 79 | 15 | "Branch:Light seam reduction" | Real | 0 | 0 .. 1 | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 80 | 184 | "Branch:Roll" | Real | 0 | -1 .. 1 | parent 1; ± 0 | Branch | geometry | – |
| 81 | 44 | "Branch:Flares:Seed" | Integer | 15000 | 0 .. 2147483648 | parent 1; ± 15000 | Branch | geometry | – |
| 82 | 45 | "Branch:Flares:Number" | Integer | 0 | ≥ 0 | parent 1; ± 0 | Branch | geometry | basic |
| 83 | 46 | "Branch:Flares:Balance" | Real | 1 | 0 .. 1 | parent 1; ± 0 | Branch | geometry | – |
| 84 | 48 | "Branch:Flares:Width" | Real | 0.5 | ≥ 0 | parent 1; ± 0 | Branch | geometry | – |
| 85 | 47 | "Branch:Flares:Length" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 86 | 49 | "Branch:Flares:Height" | Real | 3 | ≥ 0 | parent 1, profile 4; ± 0 | Branch | geometry | – |
| 87 | 51 | "Branch:Cap:Angle" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 88 | 52 | "Branch:Cap:Scale" | Real | 1 | 0 .. 1 | parent 1; ± 0 | Branch | geometry | – |
| 89 | 53 | "Branch:Cap:Border" | Real | 0 | ≥ 0 | parent 1; ± 0 | Branch | geometry | – |
| 90 | 54 | "Branch:Cap:Offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 91 | 62 | "Branch:Cap:Slope" | Real | 0.5 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 92 | 63 | "Branch:Welding:Enabled" | Boolean | false | – | – | – | skeleton | basic, refresh panel |
| 93 | 205 | "Branch:Welding:Style" | Integer | 0 ("Classic") | – | – | – | skeleton | basic, refresh panel, dependents |
| 94 | 66 | "Branch:Welding:Blend texture" | Boolean | false | – | – | – | geometry | – |
| 95 | 64 | "Branch:Welding:Normal blending" | Real | 0 | 0 .. 1 | profile 6; no variance, no value | – | geometry | – |
| 96 | 70 | "Branch:Welding:Distance" | Real | 1.5 | ≥ 0 | parent 1, profile 4; ± 0 | – | skeleton | – |
| 97 | 199 | "Branch:Welding:Ratio" | Real | 0.75 | ≥ 0 | parent 1, profile 4; ± 0 | – | skeleton | – |
| 98 | 68 | "Branch:Welding:Upper spread" | Real | 2 | ≥ 0 | parent 1; ± 0 | – | skeleton | – |
| 99 | 69 | "Branch:Welding:Lower spread" | Real | 2 | ≥ 0 | parent 1; ± 0 | – | skeleton | – |
| 100 | 194 | "Branch:Welding:Intersection Blending:Style" | Integer | 0 ("Standard") | – | – | – | skeleton | basic, dependents |
| 101 | 65 | "Branch:Welding:Intersection Blending:Texture pull" | Real | 0.2 | 0 .. 1 | parent 1; ± 0 | – | skeleton | – |
| 102 | 192 | "Branch:Welding:Intersection Blending:Offset" | Real | 0 | -2 .. 0.5 | parent 1; ± 0 | – | skeleton | – |
| 103 | 17 | "Texture Coordinates:Layer" | Integer | 0 ("Base") | – | – | – | – | rebuild panel, not saved |
| 104 | 18 | "Texture Coordinates:Base:Style" | Integer | 0 ("Relative") | – | – | – | geometry | – |
| 105 | 154 | "Texture Coordinates:Base:U correction" | Integer | 1 ("Early") | – | – | – | geometry | – |
| 106 | 186 | "Texture Coordinates:Base:U lock" | Boolean | true | – | – | – | skeleton | refresh panel |
| 107 | 19 | "Texture Coordinates:Base:U tile" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | basic |
| 108 | 20 | "Texture Coordinates:Base:V tile" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | basic |
| 109 | 21 | "Texture Coordinates:Base:U offset" | Real | 0 | unbounded | parent 1; ± 1 | Branch | geometry | – |
| 110 | 22 | "Texture Coordinates:Base:V offset" | Real | 0 | unbounded | parent 1; ± 1 | Branch | geometry | – |
| 111 | 23 | "Texture Coordinates:Base:Twist" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 112 | 24 | "Texture Coordinates:Base:Flip twist" | Boolean | true | – | – | – | geometry | – |
| 113 | 25 | "Texture Coordinates:Detail:Style" | Integer | 0 ("Relative") | – | – | – | geometry | – |
| 114 | 187 | "Texture Coordinates:Detail:U lock" | Boolean | true | – | – | – | skeleton | basic, refresh panel |
| 115 | 26 | "Texture Coordinates:Detail:U tile" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | basic |
| 116 | 27 | "Texture Coordinates:Detail:V tile" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | basic |
| 117 | 28 | "Texture Coordinates:Detail:U offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 118 | 29 | "Texture Coordinates:Detail:V offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 119 | 30 | "Texture Coordinates:Detail:Twist" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 120 | 31 | "Texture Coordinates:Detail:Flip twist" | Boolean | true | – | – | – | geometry | – |
| 121 | 32 | "Texture Coordinates:Detail:Clamp:Style" | Integer | 0 ("Both") | – | – | – | geometry | – |
| 122 | 33 | "Texture Coordinates:Detail:Clamp:Left" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 123 | 34 | "Texture Coordinates:Detail:Clamp:Right" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 124 | 35 | "Texture Coordinates:Detail:Clamp:Bottom" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 125 | 36 | "Texture Coordinates:Detail:Clamp:Top" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 126 | 16 | "Materials:Branch" | Integer | 0 | – | – | Branch | skeleton | basic, material, material group, linked 37 "Displacement:Branch:Source" |
| 127 | 50 | "Materials:Cap" | Integer | 0 | – | – | Branch | skeleton | basic, material, material group, linked 56 "Displacement:Cap:Source" |
| 128 | 79 | "Materials:Frond" | Integer | 0 | – | – | Frond | skeleton | basic, material, material group, geometry column, inherited geometry, linked 89 "Displacement:Frond:Source" |
| 129 | 193 | "Materials:Sync index" | Boolean | true | – | – | – | skeleton | refresh panel |
| 130 | 37 | "Displacement:Branch:Source" | Integer | 0 | – | – | – | geometry | displacement |
| 131 | 38 | "Displacement:Branch:Mapping" | Integer | 0 ("Use base tex coords"), stored as Real 0 | – | – | – | geometry | – |
| 132 | 39 | "Displacement:Branch:Amount" | Real | 0.5 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 133 | 156 | "Displacement:Branch:Jaggedness" | Real | 0 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 134 | 157 | "Displacement:Branch:Jaggedness tile" | Real | 1 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 135 | 148 | "Displacement:Branch:Offset" | Real | 0 | -1 .. 1 | parent 1; ± 0 | Branch | geometry | – |
| 136 | 40 | "Displacement:Branch:U tile" | Integer | 1 | 0 .. 100000 | parent 1; ± 0 | Branch | geometry | – |
| 137 | 41 | "Displacement:Branch:V tile" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 138 | 42 | "Displacement:Branch:U offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 139 | 43 | "Displacement:Branch:V offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 140 | 56 | "Displacement:Cap:Source" | Integer | 0, stored as Real 0 | – | – | – | geometry | displacement |
| 141 | 57 | "Displacement:Cap:Amount" | Real | 0.25 | unbounded | parent 1, profile 1; ± 0 | Branch | geometry | – |
| 142 | 58 | "Displacement:Cap:U offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 143 | 59 | "Displacement:Cap:V offset" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 144 | 60 | "Displacement:Cap:UV tile" | Real | 1 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 145 | 61 | "Displacement:Cap:Angle" | Real | 0 | unbounded | parent 1; ± 0 | Branch | geometry | – |
| 146 | 89 | "Displacement:Frond:Source" | Integer | 0, stored as Real 0 | – | – | – | geometry | displacement |
| 147 | 90 | "Displacement:Frond:Amount" | Real | 0 | unbounded | parent 1, profile 1; ± 0 | Frond | geometry | – |
| 148 | 149 | "Displacement:Frond:Offset" | Real | 0 | -1 .. 1 | parent 1; ± 0 | Frond | geometry | – |
| 149 | 91 | "Displacement:Frond:U tile" | Real | 1 | 0 .. 100000 | parent 1; ± 0 | Frond | geometry | – |
| 150 | 92 | "Displacement:Frond:V tile" | Real | 1 | unbounded | parent 1; ± 0 | Frond | geometry | – |
| 151 | 93 | "Displacement:Frond:U offset" | Real | 0 | unbounded | parent 1; ± 0 | Frond | geometry | – |
| 152 | 94 | "Displacement:Frond:V offset" | Real | 0 | unbounded | parent 1; ± 0 | Frond | geometry | – |
| 153 | 97 | "Ambient Occlusion:Offset" | Real | 0.3 | unbounded | – | – | – | draw batches |
| 154 | 98 | "Ambient Occlusion:Contrast" | Real | 1 | ≥ 0 | – | – | – | draw batches |
| 155 | 99 | "Ambient Occlusion:Min" | Real | 0.3 | 0 .. 1 | – | – | – | draw batches |
| 156 | 100 | "Ambient Occlusion:Max" | Real | 1 | 0 .. 1 | – | – | – | draw batches |
| 157 | 138 | "Level of Detail:Keep override" | Boolean | false | – | – | – | geometry | – |
| 158 | 153 | "Level of Detail:Optimization" | Real | 0.25 | ≥ 0 | parent 1, profile 3 LOD; ± 0 | – | skeleton | – |
| 159 | 139 | "Level of Detail:Segment multiplier" | Real | 1 | 0 .. 1 | profile 8 LOD; no variance, no value | – | geometry | basic |
| 160 | 101 | "Level of Detail:Length segments" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 161 | 102 | "Level of Detail:Radial segments" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 162 | 103 | "Level of Detail:Cap rings" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 163 | 104 | "Level of Detail:Frond shape segments" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 164 | 105 | "Level of Detail:Frond count" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 165 | 175 | "Level of Detail:Frond size scalar" | Real | 1 | ≥ 0 | parent 1; ± 0 | LOD | geometry | – |
| 166 | 106 | "Level of Detail:Branch volume threshold" | Real | 1 | 0 .. 1 | parent 1, profile 8 LOD; ± 0 | LOD | geometry | basic |
| 167 | 107 | "Level of Detail:Cap threshold" | Real | 1 | 0 .. 1 | parent 1, profile 4 LOD; ± 0 | LOD | geometry | basic |
| 168 | 108 | "Level of Detail:Frond area threshold" | Real | 1 | 0 .. 1 | parent 1, profile 1 LOD; ± 0 | LOD | geometry | basic |
| 169 | 178 | "Level of Detail:Frond mesh index" | Real | 1 | 0 .. 1 | parent 1, profile 4 LOD; no variance | – | geometry | basic |
| 170 | 109 | "Level of Detail:Bones" | Real | 1 | 0 .. 1 | profile 1 LOD; no variance, no value | – | geometry | – |
| 171 | 128 | "Wind:Apply" | Boolean | false | – | – | – | skeleton | basic |
| 172 | 129 | "Wind:Weight" | Real | 1 | unbounded | parent 1, profile 5; ± 0 | Spine | skeleton | basic |
| 173 | 130 | "Wind:Offset" | Real | 0 | -1 .. 1 | parent 1; ± 1 | Spine | skeleton | – |
| 174 | 131 | "Wind:Rotation" | Real | 0 | unbounded | parent 1; ± 1 | Spine | skeleton | – |
| 175 | 185 | "Wind:Frond style ripple" | Boolean | false | – | – | – | skeleton | basic, plain edit |
| 176 | 135 | "Wind:Fronds:Ripple U" | Real | 0.5 | unbounded | parent 1; ± 0.1 | Frond | geometry | – |
| 177 | 136 | "Wind:Fronds:Ripple V" | Real | 10 | unbounded | parent 1; ± 1 | Frond | geometry | – |
| 178 | 137 | "Wind:Fronds:Ripple scale" | Real | 1 | unbounded | parent 1, profile 1; ± 0.1 | Frond | geometry | – |
| 179 | 177 | "Wind:Group" | Integer | 0 ("1") | – | – | – | skeleton | dependents |
| 180 | 179 | "Wind:Edit global wind" | Boolean | false | – | – | – | skeleton | plain edit |
| 181 | 195 | "Growth:Speed scale" | Real | 1 | ≥ 0 | parent 1, profile 3; ± 0, clamp profile | Branch | skeleton | basic |
| 182 | 196 | "Growth:Radius" | Real | 0 | ≥ 0 | profile 3; no variance, no value, clamp profile | Branch | skeleton | basic |
| 183 | 198 | "Growth:Smoothing" | Real | 0 | 0 .. 1 | parent 1; ± 0, clamp profile | Branch | skeleton | basic |
| 184 | 203 | "Growth:Start Scalars:Size" | Real | 0 | 0 .. 1 | parent 1; ± 0, clamp profile | Spine | skeleton | basic |
| 185 | 197 | "Growth:Start Scalars:Start angle" | Real | 1 | ≥ 0 | parent 1, profile 3; ± 0, clamp profile | Branch | skeleton | basic |
| 186 | 201 | "Growth:Timing:Sync with" | Integer | 0 ("Parent"), stored as Real 0 | – | – | Branch | skeleton | basic, refresh panel |
| 187 | 200 | "Growth:Timing:Start %" | Real | 1 | 0 .. 1 | parent 1; ± 0, clamp profile | Branch | skeleton | basic |
| 188 | 202 | "Growth:Timing:Offset" | Real | 0 | unbounded | parent 1; ± 0, clamp profile | Branch | skeleton | basic |
| 189 | 207 | "Growth:Mapping:Pull texture" | Boolean | true | – | – | – | skeleton | basic, refresh panel |
| 190 | 206 | "Growth:Mapping:Animate displacement" | Boolean | false | – | – | – | skeleton | basic, refresh panel |
| 191 | 143 | "Physics:Use frond geometry" | Boolean | false | – | – | – | skeleton | – |
| 192 | 140 | "Physics:Bone style" | Integer | 0 ("Absolute") | – | – | – | skeleton | dependents |
| 193 | 96 | "Physics:Bones" | Integer | 1 | 0 .. 100000 | parent 1, profile 1 distribution; ± 0 | – | geometry | – |
| 194 | 145 | "Physics:Radius scalar" | Real | 1 | ≥ 0.001 | parent 1, profile 1; no variance | – | geometry | – |
| 195 | 146 | "Physics:Length scalar" | Real | 1 | 0 .. 1 | parent 1; no variance | – | geometry | – |
| 196 | 144 | "Physics:Density" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0.1 | Spine | geometry | – |
| 197 | 141 | "Physics:Breakable chance" | Real | 0 | 0 .. 1 | parent 1, profile 2; ± 0 | – | geometry | – |
| 198 | 142 | "Physics:Cap override" | Integer | 0 | – | – | Branch | geometry | material |
| 199 | 161 | "Physics:APEX Factors:Joint break force" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 200 | 162 | "Physics:APEX Factors:Joint break torque" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 201 | 163 | "Physics:APEX Factors:Joint spring force" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 202 | 164 | "Physics:APEX Factors:Joint damping" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 203 | 165 | "Physics:APEX Factors:Branch swing range" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 204 | 166 | "Physics:APEX Factors:Plastic threshold angle" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 205 | 167 | "Physics:APEX Factors:Length moment" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 206 | 168 | "Physics:APEX Factors:Radial moment" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 207 | 169 | "Physics:APEX Factors:Cross scale 1" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 208 | 170 | "Physics:APEX Factors:Cross scale 2" | Real | 1 | ≥ 0 | parent 1, profile 1; ± 0 | – | geometry | – |
| 209 | 208 | "Lightmap:Scale" | Real | 1 | ≥ 0 | parent 1, profile 8 distribution; ± 0 | Branch | skeleton | basic |
)rows";

// Each line maps stored numbers to option names, so the number counts from 0 even where the name
// is itself a digit: "Wind:Group" 0 is shown as "1". The rows above repeat the name of the
// default, as in "Segments:Style" with 1 ("Length relative"), so renaming or renumbering an option
// means changing both texts. Lines do not follow display order, as the "Hand Drawn" entries come
// after "Branch:Welding", so match them by property name. Integer properties without named
// options, such as "Materials:Branch", have no line here.
inline const char* const kSpineTemplateLabels = R"labels(
- "Segments:Style": 0 "Relative", 1 "Length relative", 2 "Radial/width relative", 3 "Absolute".
- "Spine:Length style": 0 "Absolute", 1 "Relative".
- "Bifurcation:Break:Style": 0 "Random", 1 "Left", 2 "Right", 3 "Both", 4 "Neither".
- "Branch:Radius style": 0 "Absolute", 1 "Relative".
- "Branch:Welding:Style": 0 "Classic", 1 "Growth friendly".
- "Branch:Welding:Intersection Blending:Style": 0 "Standard", 1 "Force", 2 "Disabled".
- "Hand Drawn:New:Control point style": 0 "Corner", 1 "Linear", 2 "Smooth".
- "Hand Drawn:Resample:Control point style": 0 "Corner", 1 "Linear", 2 "Smooth".
- "Frond:Shape:Contour style": 0 "Right side", 1 "Full width".
- "Frond:Mapping": 0 "Centered surface", 1 "Surface", 2 "Planar".
- "Frond:Flip": 0 "None", 1 "Mapping", 2 "Shape", 3 "Both".
- "Frond:Mesh:Offset direction": 0 "Frond", 1 "Spine".
- "Texture Coordinates:Layer": 0 "Base", 1 "Detail", 2 "Both".
- "Texture Coordinates:Base:Style": 0 "Relative", 1 "U relative", 2 "V relative", 3 "Absolute".
- "Texture Coordinates:Base:U correction": 0 "None", 1 "Early", 2 "Late".
- "Texture Coordinates:Detail:Style": 0 "Relative", 1 "U relative", 2 "V relative", 3 "Absolute".
- "Texture Coordinates:Detail:Clamp:Style": 0 "Both", 1 "U", 2 "V", 3 "Neither".
- "Displacement:Branch:Mapping": 0 "Use base tex coords", 1 "Override base tex coords".
- "Wind:Group": 0 "1", 1 "2".
- "Growth:Timing:Sync with": 0 "Parent", 1 "Siblings", 2 "Parent's start and end", 3 "In place".
- "Physics:Bone style": 0 "Absolute", 1 "Relative".
)labels";
