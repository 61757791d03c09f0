# The Compiler settings file that hands model files to the Compiler, as the
# Modeler writes it after a save (CompileSettingsText): one line of XML, no
# trailing newline, values escaped for XML, absolute paths marked by '*'.
# tests/modeler/shell/CompileSettingsTextTest.cpp compares the two writers.
# Sourced by run.sh.

# XML text with the five special characters escaped. The replacements are
# quoted: bash 5.2 reads an unquoted '&' there as the matched text.
xml_escape() {
  local text="$1"
  text="${text//&/"&amp;"}"; text="${text//</"&lt;"}"; text="${text//>/"&gt;"}"
  text="${text//\"/"&quot;"}"; text="${text//\'/"&apos;"}"
  printf '%s' "$text"
}

# write_compile_settings OUTPUT_FOLDER ATLAS MODEL...: the settings on
# standard output. The models are absolute paths; each is a tree named after
# its file without the extension. OUTPUT_FOLDER ends with '/'. Every tree
# gets eight billboard views and no horizontal one, in an atlas of the
# default size (option 4, 1024 by 1024).
write_compile_settings() {
  local output="$1" atlas="$2" model tree
  shift 2
  printf '%s' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<VerdaxionCompiler VersionMajor="6" VersionMinor="3">' \
    "<General><Property Name=\"General:Output directory\" Value=\"*$(xml_escape "$output")\"/></General>" \
    '<Textures><Property Name="Default:File type" Value="9"/></Textures>' \
    '<Compile><Property Name="Platforms:DirectX 9" Value="false"/>' \
    '<Property Name="Effects:Flip texcoords" Value="true"/><Property Name="Effects:Enable wind" Value="true"/>' \
    '<Property Name="Shader Types:3D" Value="false"/><Property Name="Shader Types:Billboard" Value="false"/>' \
    '<Property Name="Shader Compilation:Material merging" Value="6"/></Compile>' \
    "<Atlases Count=\"1\"><Atlas Name=\"$(xml_escape "$atlas")\">" \
    '<Property Name="Layout:Billboards:Atlas size" Value="4"/>' \
    "<Trees Count=\"$#\">"
  for model in "$@"; do
    tree="$(basename "$model")"
    tree="${tree%.*}"
    printf '%s' "<Tree Name=\"$(xml_escape "$tree")\">" \
      "<Property Name=\"Tree:Filename\" Value=\"*$(xml_escape "$model")\"/>" \
      '<Property Name="Billboards:Number" Value="8"/></Tree>'
  done
  printf '%s' '</Trees></Atlas></Atlases></VerdaxionCompiler>'
}
