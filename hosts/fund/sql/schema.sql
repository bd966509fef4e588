-- The fund host's tables. Types are written so that the same text creates them on SQL Server.
CREATE TABLE IF NOT EXISTS s_optdesk (
  number VARCHAR(20) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  csname VARCHAR(20) NOT NULL,
  csvalue VARCHAR(100) NULL
);
CREATE INDEX IF NOT EXISTS ix_s_optdesk_qybm ON s_optdesk (qybm, csname);

CREATE TABLE IF NOT EXISTS a_jbcs (
  qybm VARCHAR(12) NOT NULL PRIMARY KEY,
  qyqj CHAR(6) NULL,
  kjqj CHAR(6) NULL,
  jsqsrq DATETIME NULL,
  jszzrq DATETIME NULL,
  custom1 VARCHAR(50) NULL
);

CREATE TABLE IF NOT EXISTS a_kemu (
  number VARCHAR(20) NOT NULL PRIMARY KEY,
  type VARCHAR(20) NULL,
  name VARCHAR(60) NULL,
  sjbm VARCHAR(20) NULL,
  yefx INT NULL,
  mjkm INT NULL,
  jldw VARCHAR(10) NULL,
  slbs INT NULL,
  dzbs INT NULL
);
CREATE INDEX IF NOT EXISTS ix_a_kemu_sjbm ON a_kemu (sjbm);

CREATE TABLE IF NOT EXISTS a_zzye (
  number CHAR(22) NOT NULL PRIMARY KEY,
  kmbm VARCHAR(20) NOT NULL,
  kjqj CHAR(6) NOT NULL,
  qcjf DECIMAL(18, 2) NULL,
  qcdf DECIMAL(18, 2) NULL,
  bqjf DECIMAL(18, 2) NULL,
  bqdf DECIMAL(18, 2) NULL,
  qmjf DECIMAL(18, 2) NULL,
  qmdf DECIMAL(18, 2) NULL,
  up_data INT NULL,
  up_time DATETIME NULL,
  up_name VARCHAR(20) NULL
);
CREATE INDEX IF NOT EXISTS ix_a_zzye_kmbm ON a_zzye (kmbm, kjqj);

CREATE TABLE IF NOT EXISTS s_jkcp (
  number DECIMAL(18, 0) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  pcode CHAR(7) NULL,
  pname VARCHAR(50) NOT NULL,
  jklv DECIMAL(12, 6) NULL,
  yqfxl DECIMAL(12, 6) NULL,
  hkzq VARCHAR(10) NULL,
  hkkxq VARCHAR(10) NULL,
  fqqs VARCHAR(10) NULL,
  jkqx VARCHAR(10) NULL,
  pdesc VARCHAR(200) NULL,
  custom1 VARCHAR(50) NULL,
  custom2 VARCHAR(50) NULL,
  custom3 INT NULL,
  up_data INT NULL,
  up_time VARCHAR(19) NULL,
  up_name VARCHAR(20) NULL
);
CREATE INDEX IF NOT EXISTS ix_s_jkcp_qybm ON s_jkcp (qybm, pname);

CREATE TABLE IF NOT EXISTS s_qybm (
  qybm VARCHAR(12) NOT NULL PRIMARY KEY,
  qymc VARCHAR(50) NOT NULL,
  qyfbm VARCHAR(12) NOT NULL,
  qyjb INT NULL,
  dwmc VARCHAR(60) NULL
);
CREATE INDEX IF NOT EXISTS ix_s_qybm_qyfbm ON s_qybm (qyfbm);

CREATE TABLE IF NOT EXISTS s_xmlb (
  number VARCHAR(20) NOT NULL PRIMARY KEY,
  name VARCHAR(50) NOT NULL,
  fbm VARCHAR(20) NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_s_xmlb_fbm ON s_xmlb (fbm);

-- Household types, decided by income per head (the settings window edits them).
CREATE TABLE IF NOT EXISTS s_nhtype (
  lxbm VARCHAR(4) NOT NULL PRIMARY KEY,
  lxmc VARCHAR(30) NOT NULL,
  rjsrxx DECIMAL(18, 2) NULL,
  rjsrsx DECIMAL(18, 2) NULL
);

-- Business data that re-initialising the books empties: vouchers, voucher history, loans, shares.
CREATE TABLE IF NOT EXISTS a_jzpz (
  number VARCHAR(30) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  kjqj CHAR(6) NULL,
  pzrq DATETIME NULL,
  zy VARCHAR(100) NULL,
  kmbm VARCHAR(20) NULL,
  jfje DECIMAL(18, 2) NULL,
  dfje DECIMAL(18, 2) NULL
);
CREATE TABLE IF NOT EXISTS ah_jzpz (
  number VARCHAR(30) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  kjqj CHAR(6) NULL,
  pzrq DATETIME NULL,
  zy VARCHAR(100) NULL,
  kmbm VARCHAR(20) NULL,
  jfje DECIMAL(18, 2) NULL,
  dfje DECIMAL(18, 2) NULL
);
CREATE TABLE IF NOT EXISTS ff_loan (
  number VARCHAR(30) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  hh VARCHAR(30) NULL,
  jkcp DECIMAL(18, 0) NULL,
  jkje DECIMAL(18, 2) NULL,
  jkrq DATETIME NULL
);
CREATE TABLE IF NOT EXISTS ff_share (
  number VARCHAR(30) NOT NULL PRIMARY KEY,
  qybm VARCHAR(12) NOT NULL,
  hh VARCHAR(30) NULL,
  je DECIMAL(18, 2) NULL,
  jnrq DATETIME NULL
);
