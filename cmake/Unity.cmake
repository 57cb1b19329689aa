# Batch compilation ("unity" builds): a target's sources are compiled in batches of 16, one
# compiler run per batch, so the heavy headers (the JSON library, the reflection templates)
# are read and instantiated once per batch instead of once per file. The test command's
# desktop trees (layers and test programs), the fuzz targets and the page use it to keep a
# clean build short; a developer's desktop build compiles file by file (STOMP_UNITY off),
# which keeps every source's own includes honest. Names at file scope, anonymous namespaces
# included, must then be unique within a layer. A test file keeps its own helpers in a
# namespace named after it (RunnerTest.cpp: runner_test), so that the files of one test
# program neither collide nor pick up each other's overloads in a batch.
function(stomp_unity)
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# Compiled on their own: the renderer's GL state types live in an anonymous namespace and are
# members of a class declared in its header, which only its own translation unit may do; the
# components' pooled operator new, inlined into a batch's make_unique calls, makes GCC 12
# report a mismatched new/delete that is not one.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/../platform/render/GlRenderer.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/../platform/scene/Component.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The model reader holds the glTF library's implementation, with file-scope names of its own.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/../platform/render/ModelReader.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
