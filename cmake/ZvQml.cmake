# zv_add_qml_ui(<executable> <qml source dir> <files...>)
# Puts the QML documents into <executable> (compiled ahead of time where ZV_QML_CACHEGEN is set), laid out in the
# resources exactly as in the source folder, so "qrc:/main.qml" is the main document.
# Singletons are the files listed in ZV_QML_SINGLETONS (paths relative to the folder).
# Other files of the list (qmldir) go in as plain resources; ZV_QML_GENERATED names
# documents the build writes under ZV_QML_GENERATED_DIR, made by target zv_qml_generated.
set(ZV_QML_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated/qml)
# The shipped translation database and its description, written by tools/langdb.
set(ZV_LANGUAGE_DB ${PROJECT_BINARY_DIR}/generated/languages/4994a8ffeba4ac3140beb89e8d41f174.sqlite)
set(ZV_LANGUAGE_INI ${PROJECT_BINARY_DIR}/generated/languages/4994a8ffeba4ac3140beb89e8d41f174.ini)
function(zv_add_qml_ui target dir)
  set(files "")
  set(resources "")
  foreach(f ${ARGN})
    set(abs ${dir}/${f})
    set_source_files_properties(${abs} PROPERTIES QT_RESOURCE_ALIAS ${f})
    if(f IN_LIST ZV_QML_SINGLETONS)
      # Singletons keep their historical lower-case file names; the type is capitalised.
      get_filename_component(base ${f} NAME_WE)
      string(SUBSTRING ${base} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${base} 1 -1 rest)
      set_source_files_properties(${abs} PROPERTIES QT_QML_SINGLETON_TYPE TRUE QT_QML_SOURCE_TYPENAME ${first}${rest})
    endif()
    if(f MATCHES "\\.(qml|js|mjs)$")
      list(APPEND files ${abs})
    else()
      list(APPEND resources ${abs})
    endif()
  endforeach()
  # Only the application and its benches compile the documents ahead of time: each copy of the
  # documents compiled for a test or tool target costs as much build time as the application's.
  set(cachegen "")
  if(NOT ZV_QML_CACHEGEN)
    set(cachegen NO_CACHEGEN)
  endif()
  qt_add_qml_module(${target}
    URI ZenvaraOne.Ui
    VERSION 1.0
    ${cachegen}
    NO_RESOURCE_TARGET_PATH
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}_qml/ZenvaraOne/Ui
    QML_FILES ${files}
    RESOURCES ${resources})
  # Generated documents go in as plain resources: the QML module would copy them at
  # configure time, before the build has written them.
  if(ZV_QML_GENERATED AND dir STREQUAL "${PROJECT_SOURCE_DIR}/qml")
    set(generated "")
    foreach(f ${ZV_QML_GENERATED})
      list(APPEND generated ${ZV_QML_GENERATED_DIR}/${f})
    endforeach()
    set_source_files_properties(${generated} PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} "${target}_generated_qml" PREFIX "/" BASE ${ZV_QML_GENERATED_DIR} FILES ${generated})
    add_dependencies(${target} zv_qml_generated)
  endif()
endfunction()
