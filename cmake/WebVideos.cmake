# The videos of the asset folder are served beside the page, in OUT/video, and fetched when first
# played; the packed assets get an empty stand-in of each in STAND_INS, so the game finds which
# videos there are as it does on the desktop.
file(GLOB videos ${ASSETS}/*.mp4)
file(REMOVE_RECURSE ${STAND_INS})
file(MAKE_DIRECTORY ${STAND_INS} ${OUT}/video)
foreach(video ${videos})
  get_filename_component(name ${video} NAME)
  file(TOUCH ${STAND_INS}/${name})
  file(COPY_FILE ${video} ${OUT}/video/${name} ONLY_IF_DIFFERENT)
endforeach()
