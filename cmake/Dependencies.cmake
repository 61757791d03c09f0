# Every third-party package the suite uses is found here, once.
find_package(Threads REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Xml)
find_package(assimp REQUIRED)

# Debian's OpenSubdiv CMake config refers to files it does not ship.
find_path(OSD_INCLUDE_DIR opensubdiv/far/topologyRefiner.h REQUIRED)
find_library(OSD_CPU_LIBRARY osdCPU REQUIRED)
add_library(Verdaxion::OpenSubdiv INTERFACE IMPORTED)
target_include_directories(Verdaxion::OpenSubdiv INTERFACE "${OSD_INCLUDE_DIR}")
target_link_libraries(Verdaxion::OpenSubdiv INTERFACE "${OSD_CPU_LIBRARY}")

# NVIDIA Texture Tools 2.0.8 has no CMake config.
find_path(NVTT_INCLUDE_DIR nvtt/nvtt.h REQUIRED)
find_library(NVTT_LIBRARY nvtt REQUIRED)
add_library(Verdaxion::nvtt INTERFACE IMPORTED)
target_include_directories(Verdaxion::nvtt INTERFACE "${NVTT_INCLUDE_DIR}")
target_link_libraries(Verdaxion::nvtt INTERFACE "${NVTT_LIBRARY}")

find_path(GLU_INCLUDE_DIR GL/glu.h REQUIRED)
find_library(GLU_LIBRARY GLU REQUIRED)
add_library(Verdaxion::GLU INTERFACE IMPORTED)
target_include_directories(Verdaxion::GLU INTERFACE "${GLU_INCLUDE_DIR}")
target_link_libraries(Verdaxion::GLU INTERFACE "${GLU_LIBRARY}")

if(VERDAXION_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # QAbstractItemModelTester checks the item models.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # Qt's test library hands every source the absolute source and build folders
  # for QFINDTESTDATA, which no test uses (they read VERDAXION_TEST_DATA);
  # with them no test source of one clone hits the compiler cache in another.
  get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
endif()
if(VERDAXION_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
