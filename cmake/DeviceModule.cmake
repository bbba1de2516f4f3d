# Device modules: shared objects with a compiled resource script embedded, loaded by LoadLibraryW.
#
# Run as a script (cmake -P this file) it is the resource compile step itself: windres with the host
# preprocessor, then a depfile naming the script's headers and every file the script names (artwork).

if(CMAKE_SCRIPT_MODE_FILE)
  # Inputs: WINDRES, CPP, RC, RES, DEPFILE, INCLUDES (a ;-list, passed with | in place of ;).
  string(REPLACE "|" ";" include_dirs "${INCLUDES}")
  get_filename_component(rc_dir ${RC} DIRECTORY)
  set(preprocessor_flags -DRC_INVOKED)
  set(windres_includes)
  foreach(dir ${rc_dir} ${include_dirs})
    list(APPEND preprocessor_flags -I${dir})
    list(APPEND windres_includes -I ${dir})
  endforeach()

  execute_process(
    COMMAND ${WINDRES} --preprocessor=${CPP} --preprocessor-arg=-P -D RC_INVOKED ${windres_includes}
            -O res -i ${RC} -o ${RES}
    WORKING_DIRECTORY ${rc_dir}
    RESULT_VARIABLE windres_result
    ERROR_VARIABLE windres_error)
  if(NOT windres_result EQUAL 0)
    # windres refuses a script without resources; such a module has an empty resource blob.
    if(windres_error MATCHES "no resources")
      file(WRITE ${RES} "")
    else()
      file(REMOVE ${RES})
      message(FATAL_ERROR "windres failed on ${RC}:\n${windres_error}")
    endif()
  endif()

  execute_process(COMMAND ${CPP} -M -MT resources ${preprocessor_flags} ${RC}
                  OUTPUT_VARIABLE header_rule RESULT_VARIABLE cpp_result)
  execute_process(COMMAND ${CPP} -P ${preprocessor_flags} ${RC}
                  WORKING_DIRECTORY ${rc_dir} OUTPUT_VARIABLE preprocessed RESULT_VARIABLE cpp_result2)
  if(NOT cpp_result EQUAL 0 OR NOT cpp_result2 EQUAL 0)
    message(FATAL_ERROR "the preprocessor failed on ${RC}")
  endif()
  string(REGEX REPLACE "^resources:" "" header_rule "${header_rule}")
  string(REGEX REPLACE "\\\\\n" " " header_rule "${header_rule}")
  string(REGEX MATCHALL "[^ \t\r\n]+" dependencies "${header_rule}")

  # Quoted names in the script that are files where windres looks (the script's folder, then the
  # include folders): bitmaps, icons, raw data.
  string(REGEX MATCHALL "\"[^\"\n]+\"" quoted "${preprocessed}")
  foreach(text ${quoted})
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" name "${text}")
    foreach(dir ${rc_dir} ${include_dirs})
      if(IS_ABSOLUTE "${name}")
        set(candidate "${name}")
      else()
        set(candidate "${dir}/${name}")
      endif()
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        list(APPEND dependencies "${candidate}")
        break()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dependencies)

  set(rule "${RES}:")
  foreach(dependency ${dependencies})
    string(REPLACE " " "\\ " dependency "${dependency}")
    string(APPEND rule " \\\n  ${dependency}")
  endforeach()
  file(WRITE ${DEPFILE} "${rule}\n")
  return()
endif()

find_program(NORVANE_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(NORVANE_RC_PREPROCESSOR cpp REQUIRED)
set(NORVANE_DEVICE_MODULE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Links the compiled resources RES into TARGET as the symbols DeviceModuleResources (the bytes) and
# DeviceModuleResourcesSize (their count, a 32-bit value).
function(norvane_embed_res_file TARGET RES)
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.S)
  file(CONFIGURE OUTPUT ${asm} CONTENT
"    .section .rodata
    .global DeviceModuleResources
    .global DeviceModuleResourcesSize
    .balign 16
DeviceModuleResources:
    .incbin \"${RES}\"
DeviceModuleResourcesEnd:
    .balign 4
DeviceModuleResourcesSize:
    .long DeviceModuleResourcesEnd - DeviceModuleResources
    .section .note.GNU-stack,\"\",@progbits
")
  # Listing the .res as a source ties its custom command to the target; the object is rebuilt with it.
  target_sources(${TARGET} PRIVATE ${RES} ${asm})
  set_source_files_properties(${RES} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${RES})
endfunction()

# Compiles RC into a .res with the host preprocessor and links it into TARGET as the module's resources.
# The .res is rebuilt when the script, a header it includes or a file it names changes.
function(norvane_embed_resources TARGET RC)
  get_filename_component(rc_abs ${RC} ABSOLUTE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.res)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.res.d)
  string(REPLACE ";" "|" includes "${NORVANE_API_INCLUDE}")
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -DWINDRES=${NORVANE_WINDRES} -DCPP=${NORVANE_RC_PREPROCESSOR}
            -DRC=${rc_abs} -DRES=${res} -DDEPFILE=${depfile} -DINCLUDES=${includes}
            -P ${NORVANE_DEVICE_MODULE_SCRIPT}
    DEPENDS ${rc_abs} ${NORVANE_DEVICE_MODULE_SCRIPT}
    DEPFILE ${depfile}
    COMMENT "Compiling resources ${RC}"
    VERBATIM)
  norvane_embed_res_file(${TARGET} ${res})
endfunction()

# A module of the device (a .dll or .exe built as a shared object), named exactly OUTPUT_NAME.
function(norvane_add_device_module TARGET OUTPUT_NAME)
  cmake_parse_arguments(M "" "RC" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${TARGET} SHARED ${M_SOURCES})
  set_target_properties(${TARGET} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  target_link_libraries(${TARGET} PRIVATE ${M_LIBRARIES})
  target_include_directories(${TARGET} PRIVATE ${NORVANE_API_INCLUDE})
  # Without unique symbols glibc really unloads the module at FreeLibrary, so its statics go then.
  target_compile_options(${TARGET} PRIVATE -fno-gnu-unique)
  if(M_RC)
    norvane_embed_resources(${TARGET} ${M_RC})
  endif()
endfunction()
