-- Rebuilds patients and results with their keys, adds the frame tables and the migration
-- register, carries the study IDs of info over to the results and removes info.

CREATE TABLE new_patients (
    study_ID VARCHAR(50) PRIMARY KEY DEFAULT '{{ENC_DEFAULT_ID}}',
    patient_name VARCHAR(100) DEFAULT '-',
    last_datetime CHAR(19) DEFAULT '-',
    patient_birthday VARCHAR(50),
    patient_gender INTEGER,
    patient_ethnicity VARCHAR(30),
    patient_occupation VARCHAR(30),
    patient_student_current_grade VARCHAR(15),
    patient_academic_qualification VARCHAR(20),
    patient_phone VARCHAR(15),
    patient_email VARCHAR(35),
    patient_address VARCHAR(120),
    country TEXT,
    organization_name VARCHAR(15),
    organization_site VARCHAR(15),
    glasses_sphere_right VARCHAR(5) DEFAULT '-',
    glasses_sphere_left VARCHAR(5) DEFAULT '-',
    glasses_cylinder_right VARCHAR(5) DEFAULT '-',
    glasses_cylinder_left VARCHAR(5) DEFAULT '-',
    glasses_axis_right VARCHAR(3) DEFAULT '-',
    glasses_axis_left VARCHAR(3) DEFAULT '-',
    glasses_se_right VARCHAR(5) DEFAULT '-',
    glasses_se_left VARCHAR(5) DEFAULT '-',
    glasses_add_right TEXT DEFAULT '-',
    glasses_add_left TEXT DEFAULT '-',
    glasses_prism_right TEXT DEFAULT '-',
    glasses_prism_left TEXT DEFAULT '-',
    glasses_va_near_right TEXT DEFAULT '-',
    glasses_va_near_left TEXT DEFAULT '-',
    glasses_va_near_bino TEXT DEFAULT '-',
    glasses_va_far_right TEXT DEFAULT '-',
    glasses_va_far_left TEXT DEFAULT '-',
    glasses_va_far_bino TEXT DEFAULT '-',
    subjective_sphere_right TEXT,
    subjective_sphere_left TEXT,
    subjective_cylinder_right TEXT,
    subjective_cylinder_left TEXT,
    subjective_axis_right TEXT,
    subjective_axis_left TEXT,
    subjective_se_right TEXT,
    subjective_se_left TEXT,
    subjective_add_right TEXT DEFAULT '-',
    subjective_add_left TEXT DEFAULT '-',
    subjective_prism_right TEXT DEFAULT '-',
    subjective_prism_left TEXT DEFAULT '-',
    subjective_va_near_right TEXT DEFAULT '-',
    subjective_va_near_left TEXT DEFAULT '-',
    subjective_va_near_bino TEXT DEFAULT '-',
    subjective_va_far_right TEXT DEFAULT '-',
    subjective_va_far_left TEXT DEFAULT '-',
    subjective_va_far_bino TEXT DEFAULT '-',
    uncorrected_va_right TEXT DEFAULT '-',
    uncorrected_va_left TEXT DEFAULT '-',
    uncorrected_va_bino TEXT DEFAULT '-',
    eye_health_conditions VARCHAR(120),
    other_eye_health_conditions VARCHAR(120) DEFAULT '-',
    correction_given INTEGER,
    additional_comments VARCHAR(255)
);

INSERT INTO new_patients (study_ID, patient_name, last_datetime, patient_birthday, patient_gender, patient_ethnicity, patient_occupation, patient_student_current_grade, patient_academic_qualification, patient_phone, patient_email, patient_address, country, organization_name, organization_site, glasses_sphere_right, glasses_sphere_left, glasses_cylinder_right, glasses_cylinder_left, glasses_axis_right, glasses_axis_left, glasses_se_right, glasses_se_left, glasses_add_right, glasses_add_left, glasses_prism_right, glasses_prism_left, glasses_va_near_right, glasses_va_near_left, glasses_va_near_bino, glasses_va_far_right, glasses_va_far_left, glasses_va_far_bino, subjective_sphere_right, subjective_sphere_left, subjective_cylinder_right, subjective_cylinder_left, subjective_axis_right, subjective_axis_left, subjective_se_right, subjective_se_left, subjective_add_right, subjective_add_left, subjective_prism_right, subjective_prism_left, subjective_va_near_right, subjective_va_near_left, subjective_va_near_bino, subjective_va_far_right, subjective_va_far_left, subjective_va_far_bino, uncorrected_va_right, uncorrected_va_left, uncorrected_va_bino, eye_health_conditions, other_eye_health_conditions, correction_given, additional_comments)
SELECT study_ID, patient_name, last_datetime, patient_birthday, patient_gender, patient_ethnicity, patient_occupation, patient_student_current_grade, patient_academic_qualification, patient_phone, patient_email, patient_address, country, organization_name, organization_site, glasses_sphere_right, glasses_sphere_left, glasses_cylinder_right, glasses_cylinder_left, glasses_axis_right, glasses_axis_left, glasses_se_right, glasses_se_left, glasses_add_right, glasses_add_left, glasses_prism_right, glasses_prism_left, glasses_va_near_right, glasses_va_near_left, glasses_va_near_bino, glasses_va_far_right, glasses_va_far_left, glasses_va_far_bino, subjective_sphere_right, subjective_sphere_left, subjective_cylinder_right, subjective_cylinder_left, subjective_axis_right, subjective_axis_left, subjective_se_right, subjective_se_left, subjective_add_right, subjective_add_left, subjective_prism_right, subjective_prism_left, subjective_va_near_right, subjective_va_near_left, subjective_va_near_bino, subjective_va_far_right, subjective_va_far_left, subjective_va_far_bino, uncorrected_va_right, uncorrected_va_left, uncorrected_va_bino, eye_health_conditions, other_eye_health_conditions, correction_given, additional_comments FROM patients;

DROP TABLE patients;
ALTER TABLE new_patients RENAME TO patients;

CREATE TABLE new_results (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_result_id INTEGER DEFAULT 0,
    device_serial_number VARCHAR(8),
    patient_id INTEGER,
    datetime CHAR(19),
    eye CHAR(2),
    measurement_number INTEGER,
    acq_time INTEGER DEFAULT 10,
    abe_cam_frame_rate INTEGER DEFAULT 8,
    ker_cam_frame_rate INTEGER DEFAULT 17,
    k_distance REAL DEFAULT NULL,
    uploaded INTEGER DEFAULT 0,
    sphere REAL,
    cylinder REAL,
    axis INTEGER,
    se REAL,
    k_error_type INTEGER,
    k1_mm REAL,
    k2_mm REAL,
    k1_diopter REAL,
    k2_diopter REAL,
    k1_axis INTEGER,
    k2_axis INTEGER,
    k_avg_mm REAL,
    k_avg_diopter REAL,
    k_cyl_diopter REAL,
    k_cyl_axis INTEGER,
    k_pupil REAL DEFAULT 0.0,
    k_pupil_max REAL DEFAULT 0.0,
    k_pupil_min REAL DEFAULT 0.0,
    k_pupil_std REAL DEFAULT 0.0,
    m REAL DEFAULT 0.0,
    j0 REAL DEFAULT 0.0,
    j45 REAL DEFAULT 0.0,
    pupil REAL DEFAULT 0.0,
    x_center REAL DEFAULT 0.0,
    y_center REAL DEFAULT 0.0,
    num_spots INTEGER DEFAULT 0,
    m_chern REAL DEFAULT 0.0,
    zk1 REAL DEFAULT 0.0,
    zk2 REAL DEFAULT 0.0,
    zk3 REAL DEFAULT 0.0,
    zk4 REAL DEFAULT 0.0,
    zk5 REAL DEFAULT 0.0,
    zk6 REAL DEFAULT 0.0,
    zk7 REAL DEFAULT 0.0,
    zk8 REAL DEFAULT 0.0,
    zk9 REAL DEFAULT 0.0,
    zk10 REAL DEFAULT 0.0,
    zk11 REAL DEFAULT 0.0,
    zk12 REAL DEFAULT 0.0,
    zk13 REAL DEFAULT 0.0,
    zk14 REAL DEFAULT 0.0,
    zk15 REAL DEFAULT 0.0,
    zk16 REAL DEFAULT 0.0,
    zk17 REAL DEFAULT 0.0,
    zk18 REAL DEFAULT 0.0,
    zk19 REAL DEFAULT 0.0,
    zk20 REAL DEFAULT 0.0,
    zk21 REAL DEFAULT 0.0,
    measure_mode INTEGER DEFAULT 0,
    reset_index INTEGER DEFAULT 1,
    softwareVersion VARCHAR(8) DEFAULT '-',
    pdf_counter INTEGER DEFAULT 0,
    is_fogging BOOLEAN DEFAULT false
);

-- The old id becomes the device's id; the local id is assigned anew.
INSERT INTO new_results (device_result_id, device_serial_number, patient_id, datetime, eye, measurement_number, sphere, cylinder, axis, se, k_error_type, k1_mm, k2_mm, k1_diopter, k2_diopter, k1_axis, k2_axis, k_avg_mm, k_avg_diopter, k_cyl_diopter, k_cyl_axis, k_pupil, k_pupil_max, k_pupil_min, k_pupil_std, m, j0, j45, pupil, x_center, y_center, num_spots, m_chern, zk1, zk2, zk3, zk4, zk5, zk6, zk7, zk8, zk9, zk10, zk11, zk12, zk13, zk14, zk15, zk16, zk17, zk18, zk19, zk20, zk21, measure_mode, reset_index, softwareVersion, pdf_counter)
SELECT id, device_serial_number, patient_id, datetime, eye, measurement_number, sphere, cylinder, axis, se, k_error_type, k1_mm, k2_mm, k1_diopter, k2_diopter, k1_axis, k2_axis, k_avg_mm, k_avg_diopter, k_cyl_diopter, k_cyl_axis, k_pupil, k_pupil_max, k_pupil_min, k_pupil_std, m, j0, j45, pupil, x_center, y_center, num_spots, m_chern, zk1, zk2, zk3, zk4, zk5, zk6, zk7, zk8, zk9, zk10, zk11, zk12, zk13, zk14, zk15, zk16, zk17, zk18, zk19, zk20, zk21, measure_mode, reset_index, softwareVersion, pdf_counter FROM results;

DROP TABLE results;
ALTER TABLE new_results RENAME TO results;

-- 001 creates quickstart; a file that skipped it still ends in the current set of tables.
CREATE TABLE IF NOT EXISTS quickstart (
    new_user INTEGER DEFAULT 1,
    login_done INTEGER,
    cache TEXT
);

CREATE TABLE IF NOT EXISTS __migrations (
    last_migration VARCHAR(10) NOT NULL,
    last_update DATE NOT NULL DEFAULT (date('now'))
);

CREATE TABLE IF NOT EXISTS aberrometry_db (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    patient_id INTEGER,
    eye CHAR(2),
    measurement_number INTEGER,
    nframe INTEGER,
    m REAL,
    j0 REAL,
    j45 REAL,
    pupil REAL,
    x_center REAL,
    y_center REAL,
    num_spots INTEGER,
    m_chern REAL,
    zk1 REAL,
    zk2 REAL,
    zk3 REAL,
    zk4 REAL,
    zk5 REAL,
    zk6 REAL,
    zk7 REAL,
    zk8 REAL,
    zk9 REAL,
    zk10 REAL,
    zk11 REAL,
    zk12 REAL,
    zk13 REAL,
    zk14 REAL,
    zk15 REAL,
    zk16 REAL,
    zk17 REAL,
    zk18 REAL,
    zk19 REAL,
    zk20 REAL,
    zk21 REAL,
    results_id INTEGER REFERENCES results(id) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS keratometry_db (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    patient_id INTEGER,
    eye CHAR(2),
    measurement_number INTEGER,
    nframe INTEGER,
    distance REAL,
    pupil_size REAL,
    pupil_x_center REAL,
    pupil_y_center REAL,
    hint REAL,
    hext REAL,
    ext_std REAL,
    or_center_x REAL,
    or_center_y REAL,
    ir_center_x REAL,
    ir_center_y REAL,
    kavg REAL,
    k1 REAL,
    k2 REAL,
    angle INTEGER,
    results_id INTEGER REFERENCES results(id) ON DELETE CASCADE
);

CREATE TRIGGER IF NOT EXISTS __migrations_update_date
AFTER UPDATE OF last_migration ON __migrations
BEGIN
    UPDATE __migrations SET last_update = date('now');
END;

ALTER TABLE results ADD COLUMN study_ID VARCHAR(50) DEFAULT NULL REFERENCES patients(study_ID);
ALTER TABLE results ADD COLUMN custom_id VARCHAR(20) DEFAULT NULL;

-- A file that never had info still migrates: the look-ups below then find nothing.
CREATE TABLE IF NOT EXISTS info (
    id INTEGER,
    device_serial_number VARCHAR(8),
    patient_id INTEGER,
    last_datetime CHAR(19),
    patient_gender VARCHAR(20),
    patient_birthday VARCHAR(50),
    custom_id VARCHAR(20),
    reset_index INTEGER DEFAULT 1,
    study_ID VARCHAR(100) DEFAULT '{{ENC_DEFAULT_ID}}',
    glasses_sphere_right VARCHAR(5) DEFAULT '-',
    glasses_sphere_left VARCHAR(5) DEFAULT '-',
    glasses_cylinder_right VARCHAR(5) DEFAULT '-',
    glasses_cylinder_left VARCHAR(5) DEFAULT '-',
    glasses_axis_right VARCHAR(3) DEFAULT '-',
    glasses_axis_left VARCHAR(3) DEFAULT '-',
    glasses_se_right VARCHAR(5) DEFAULT '-',
    glasses_se_left VARCHAR(5) DEFAULT '-',
    glasses_prism_right VARCHAR(5) DEFAULT '-',
    glasses_prism_left VARCHAR(5) DEFAULT '-',
    subjective_sphere_right VARCHAR(5) DEFAULT '-',
    subjective_sphere_left VARCHAR(5) DEFAULT '-',
    subjective_cylinder_right VARCHAR(5) DEFAULT '-',
    subjective_cylinder_left VARCHAR(5) DEFAULT '-',
    subjective_axis_right VARCHAR(3) DEFAULT '-',
    subjective_axis_left VARCHAR(3) DEFAULT '-',
    subjective_se_right VARCHAR(5) DEFAULT '-',
    subjective_se_left VARCHAR(5) DEFAULT '-',
    uploaded VARCHAR(10) DEFAULT '0'
);

-- 'cc' was the older study ID of a result without a patient.
UPDATE results SET
    study_ID = (SELECT NULLIF(i.study_ID, 'cc') FROM info i
                WHERE i.patient_id = results.patient_id AND i.device_serial_number = results.device_serial_number
                  AND i.reset_index = results.reset_index ORDER BY i.rowid LIMIT 1),
    custom_id = (SELECT i.custom_id FROM info i
                 WHERE i.patient_id = results.patient_id AND i.device_serial_number = results.device_serial_number
                   AND i.reset_index = results.reset_index ORDER BY i.rowid LIMIT 1);

ALTER TABLE results ADD COLUMN expected_abe_count INTEGER DEFAULT NULL;
ALTER TABLE results ADD COLUMN expected_ker_count INTEGER DEFAULT NULL;

INSERT INTO __migrations (last_migration) SELECT '002' WHERE NOT EXISTS (SELECT 1 FROM __migrations);
DROP TABLE IF EXISTS info;
