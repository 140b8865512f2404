# Every third-party package the project builds against, found once.
find_package(Qt6 6.4 REQUIRED COMPONENTS
  Core Gui Widgets Network Sql Bluetooth Concurrent Qml Quick QuickControls2 Pdf Svg
  Test QuickTest HttpServer DataVisualization)
qt_standard_project_setup()

find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(DCMTK REQUIRED CONFIG)

# Debian ships OpenCV's CMake package only with the full libopencv-dev; the three
# module packages we install carry headers and libraries, so import them directly.
find_path(ZV_OPENCV_INCLUDE opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(_m core imgproc imgcodecs)
  find_library(ZV_OPENCV_${_m} opencv_${_m} REQUIRED)
endforeach()
add_library(zv_opencv INTERFACE)
target_include_directories(zv_opencv SYSTEM INTERFACE ${ZV_OPENCV_INCLUDE})
target_link_libraries(zv_opencv INTERFACE ${ZV_OPENCV_imgcodecs} ${ZV_OPENCV_imgproc} ${ZV_OPENCV_core})
add_library(zv::opencv ALIAS zv_opencv)
