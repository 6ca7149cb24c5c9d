set(VESK_FOLDER_USES side base)
