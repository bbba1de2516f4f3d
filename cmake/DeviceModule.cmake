# Device modules: shared objects with a compiled resource script embedded, loaded by LoadLibraryW.

find_program(NORVANE_WINDRES x86_64-w64-mingw32-windres REQUIRED)

# Compiles RC into a .res with the host preprocessor and links it into TARGET as the module's resources.
function(norvane_embed_resources TARGET RC)
  get_filename_component(rc_abs ${RC} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.res)
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.S)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${NORVANE_WINDRES} --preprocessor=cpp --preprocessor-arg=-P
            -I ${rc_dir} -I ${CMAKE_SOURCE_DIR}/platform/include/win32
            -O res -i ${rc_abs} -o ${res}
    DEPENDS ${rc_abs}
    IMPLICIT_DEPENDS C ${rc_abs}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${RC}")
  file(WRITE ${asm}.in
"    .section .rodata
    .global DeviceModuleResources
    .global DeviceModuleResourcesSize
    .balign 16
DeviceModuleResources:
    .incbin \"${res}\"
DeviceModuleResourcesEnd:
    .balign 4
DeviceModuleResourcesSize:
    .long DeviceModuleResourcesEnd - DeviceModuleResources
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file(${asm}.in ${asm} COPYONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
  target_sources(${TARGET} PRIVATE ${asm})
endfunction()

# A module of the device (a .dll or .exe built as a shared object), named exactly OUTPUT_NAME.
function(norvane_add_device_module TARGET OUTPUT_NAME)
  cmake_parse_arguments(M "" "RC" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${TARGET} SHARED ${M_SOURCES})
  set_target_properties(${TARGET} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  target_link_libraries(${TARGET} PRIVATE ${M_LIBRARIES})
  target_include_directories(${TARGET} PRIVATE ${NORVANE_API_INCLUDE})
  if(M_RC)
    norvane_embed_resources(${TARGET} ${M_RC})
  endif()
endfunction()
