# libFuzzer targets, built with clang beside the main build, whatever its
# compiler and sanitizers: the program's libraries are compiled once more
# with clang (fuzzer coverage, AddressSanitizer, UndefinedBehaviorSanitizer),
# one static archive per library, and each fuzzer links the archives it
# names, so that only the objects it reaches end up in it. CTest runs every
# fuzzer for a bounded number of inputs from its seed corpus in the tree.
#
#   orvex_fuzz_archive(<library> [ONLY <source stem>...])
#       the clang archive of a library of this build (ONLY: of those sources)
#   orvex_add_fuzzer(<name> SOURCES <files...> ARCHIVES <libraries...>
#                    [INCLUDES <dirs...>] [RUNS <n>] [MAX_LEN <bytes>])
#       fuzz_<name> from the sources (which see tests/common as well) and
#       the archives, its corpus in fuzz/corpus/<name> beside the calling
#       CMakeLists.txt, and a CTest test of the same name that runs it for
#       <n> inputs (at most 30 s)
# Without clang++ and llvm-ar no fuzzer is built.
find_program(ORVEX_CLANGXX NAMES clang++-14 clang++)
find_program(ORVEX_LLVM_AR NAMES llvm-ar-14 llvm-ar)
set(ORVEX_FUZZ_FLAGS -std=c++17 -g -O1 -fPIC -Wall -Wextra -Wno-deprecated-declarations
  -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
set(ORVEX_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)

# The libraries a target reaches, by what it links: those of this build
# (archived anew for a fuzzer), and the imported ones and the files their
# interfaces name.
function(_orvex_fuzz_reach out_own out_imported)
  set(queue ${ARGN})
  set(seen)
  set(own)
  set(imported)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      # A file or flag an interface library names.
      if(item MATCHES "^(/|-l)")
        list(APPEND imported ${item})
      endif()
      continue()
    endif()
    get_target_property(isImported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(isImported)
      list(APPEND imported ${item})
      get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
    else()
      list(APPEND own ${item})
      get_target_property(deps ${item} LINK_LIBRARIES)
    endif()
    if(deps)
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out_own} ${own} PARENT_SCOPE)
  set(${out_imported} ${imported} PARENT_SCOPE)
endfunction()

# Compiler flags for code that uses the given libraries: their include
# folders (their own and what they reach) and definitions.
function(_orvex_fuzz_compile_flags out)
  _orvex_fuzz_reach(own imported ${ARGN})
  set(flags)
  foreach(lib ${own})
    get_target_property(dirs ${lib} INCLUDE_DIRECTORIES)
    get_target_property(interfaceDirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(definitions ${lib} COMPILE_DEFINITIONS)
    foreach(dir ${dirs} ${interfaceDirs})
      if(dir)
        list(APPEND flags -I${dir})
      endif()
    endforeach()
    foreach(definition ${definitions})
      if(definition)
        list(APPEND flags -D${definition})
      endif()
    endforeach()
  endforeach()
  foreach(lib ${imported})
    if(TARGET ${lib})
      get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
      foreach(dir ${dirs})
        # The system's own folder stays last, where the compiler keeps it.
        if(dir AND NOT dir STREQUAL "/usr/include")
          list(APPEND flags -isystem${dir})
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# One clang object of a source; the build runs them in parallel. The
# compiler lists the headers it read, so that a changed header (found through
# the flags, which CMake's own scan does not know) builds the object again.
function(_orvex_fuzz_object out source object)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEX_FUZZ_DIR}/objects
    COMMAND ${ORVEX_CLANGXX} ${ORVEX_FUZZ_FLAGS} ${ARGN} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    VERBATIM)
  set(${out} ${object} PARENT_SCOPE)
endfunction()

# The moc output of one header, of its own: an archive member per class, so
# that a fuzzer takes only the classes it reaches.
function(_orvex_fuzz_moc out header lib)
  get_filename_component(stem ${header} NAME_WE)
  set(output ${ORVEX_FUZZ_DIR}/moc/${lib}/moc_${stem}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEX_FUZZ_DIR}/moc/${lib}
    COMMAND Qt5::moc --no-notes ${header} -o ${output}
    DEPENDS ${header} Qt5::moc
    VERBATIM)
  set(${out} ${output} PARENT_SCOPE)
endfunction()

function(orvex_fuzz_archive lib)
  if(TARGET fuzz_archive_${lib} OR NOT ORVEX_CLANGXX OR NOT ORVEX_LLVM_AR)
    return()
  endif()
  cmake_parse_arguments(A "" "" "ONLY" ${ARGN})
  _orvex_fuzz_compile_flags(flags ${lib})
  get_target_property(sources ${lib} SOURCES)
  get_target_property(sourceDir ${lib} SOURCE_DIR)
  set(files)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    if(A_ONLY AND NOT stem IN_LIST A_ONLY)
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${sourceDir})
    if(source MATCHES "\\.cpp$")
      list(APPEND files ${path})
    elseif(source MATCHES "\\.h$")
      file(STRINGS ${path} meta REGEX "Q_OBJECT|Q_GADGET")
      if(meta)
        _orvex_fuzz_moc(moc ${path} ${lib})
        list(APPEND files ${moc})
      endif()
    endif()
  endforeach()
  set(objects)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    _orvex_fuzz_object(object ${file} ${ORVEX_FUZZ_DIR}/objects/${lib}-${stem}.o ${flags})
    list(APPEND objects ${object})
  endforeach()
  set(archive ${ORVEX_FUZZ_DIR}/lib${lib}.a)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
    COMMAND ${ORVEX_LLVM_AR} qc ${archive} ${objects}
    DEPENDS ${objects}
    VERBATIM)
  add_custom_target(fuzz_archive_${lib} DEPENDS ${archive})
  set_target_properties(fuzz_archive_${lib} PROPERTIES ORVEX_ARCHIVE ${archive})
endfunction()

function(orvex_add_fuzzer name)
  if(NOT ORVEX_CLANGXX OR NOT ORVEX_LLVM_AR)
    message(STATUS "fuzz_${name} not built: no clang++ and llvm-ar")
    return()
  endif()
  cmake_parse_arguments(F "" "RUNS;MAX_LEN" "SOURCES;ARCHIVES;INCLUDES" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 2000)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 65536)
  endif()
  _orvex_fuzz_compile_flags(flags ${F_ARCHIVES})
  foreach(dir ${PROJECT_SOURCE_DIR}/tests/common ${F_INCLUDES})
    list(APPEND flags -I${dir})
  endforeach()
  set(objects)
  foreach(source ${F_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    get_filename_component(path ${source} ABSOLUTE)
    _orvex_fuzz_object(object ${path} ${ORVEX_FUZZ_DIR}/objects/fuzz_${name}-${stem}.o ${flags})
    list(APPEND objects ${object})
  endforeach()
  set(archives)
  set(archiveTargets)
  foreach(lib ${F_ARCHIVES})
    orvex_fuzz_archive(${lib})
    get_target_property(archive fuzz_archive_${lib} ORVEX_ARCHIVE)
    list(APPEND archives ${archive})
    list(APPEND archiveTargets fuzz_archive_${lib})
  endforeach()
  _orvex_fuzz_reach(own imported ${F_ARCHIVES})
  set(libraries)
  foreach(lib ${imported})
    if(NOT TARGET ${lib})
      list(APPEND libraries ${lib})
    else()
      # An interface library's files are among what it links, reached too.
      get_target_property(type ${lib} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND libraries $<TARGET_FILE:${lib}>)
      endif()
    endif()
  endforeach()
  set(binary ${ORVEX_FUZZ_DIR}/fuzz_${name})
  add_custom_command(OUTPUT ${binary}
    COMMAND ${ORVEX_CLANGXX} ${ORVEX_FUZZ_FLAGS} -fsanitize=fuzzer ${objects}
            -Wl,--start-group ${archives} -Wl,--end-group ${libraries} -o ${binary}
    DEPENDS ${objects} ${archives}
    COMMENT "Linking fuzz_${name} with clang"
    VERBATIM)
  add_custom_target(fuzz_${name}_binary ALL DEPENDS ${binary})
  add_dependencies(fuzz_${name}_binary ${archiveTargets})

  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  set(found ${ORVEX_FUZZ_DIR}/found/${name})
  set(run ${ORVEX_FUZZ_DIR}/run/${name})
  file(MAKE_DIRECTORY ${found} ${run})
  # Bounded: a fixed number of inputs, and a time cap, from the seeds.
  add_test(NAME fuzz_${name}
    COMMAND ${binary} -runs=${F_RUNS} -max_total_time=30 -timeout=60 -max_len=${F_MAX_LEN} -seed=1
            -rss_limit_mb=2048 -artifact_prefix=${ORVEX_FUZZ_DIR}/fuzz_${name}- ${found} ${corpus}
    WORKING_DIRECTORY ${run})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 180
    ENVIRONMENT "TMPDIR=${run};QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
